/*
 * Connects the text names of the ads and cross-promotion components to their classes in a single
 * registry.
 */
#include "ads/AdsComponents.h"

#include "ads/AdsController.h"
#include "ads/AppServicesConfig.h"
#include "ads/BannerCp.h"
#include "ads/ConsentDialog.h"
#include "ads/InitializeAds.h"
#include "ads/NativeBanner.h"
#include "ads/NativeCp.h"
#include "ads/WatchVideo.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/UiComponents.h"

void RegisterAdsComponents(ComponentRegistry& registry) {
    registry.Register<AdsController>("AdsController");
    registry.Register<WatchVideo>("WatchVideo");
    registry.Register<BannerCp>("BannerCp");
    registry.Register<NativeCp>("NativeCp");
    registry.Register<NativeBanner>("NativeBanner");
    registry.Register<InitializeAds>("InitializeAds");
    registry.Register<AppServicesConfig>("AppServicesConfig");
    registry.Register<ConsentDialog>("ConsentDialog");
    // Included here so that a caller gets the UI components without a second call.
    RegisterUiComponents(registry);
}

void ResetAdsState() {
    // With the reference emptied, the next AdsController::Instance() searches the engine or spawns
    // a controller instead of returning an earlier test's one.
    AdsController::_instance = Ref<AdsController>();
    AdsController::outputMessage.clear();
}
