/*
 * Holds the stateless steps of cross-promotion displays: checking for an empty list, swapping a
 * picture and opening a store page.
 */
#include "ads/CrossPromotion.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/os/OsServices.h"

bool CrossPromotion::HasEntries(size_t count, const Component& owner) {
    if (count > 0) return true;
    Log::Warning(std::string(owner.typeName()) + " on '" + owner.sceneObject().name() + "' has no promoted games");
    return false;
}

void CrossPromotion::Show(const Ref<Image>& image, const std::shared_ptr<Texture>& picture) {
    // An unset or destroyed image is skipped, but a null picture is still assigned, replacing the
    // previous entry's.
    if (Image* element = image.get()) element->sprite = picture;
}

void CrossPromotion::OpenStorePage(const std::string& packageId) {
    // No component is passed in here, so the engine comes from Current() and may be null.
    Engine* engine = Engine::Current();
    OsServices* os = engine ? engine->service<OsServices>() : nullptr;
    if (!os) {
        Log::Error("No OS services: cannot open the store page of '" + packageId + "'");
        return;
    }
    os->OpenStoreDetailsPage(packageId);
}
