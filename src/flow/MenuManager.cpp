/*
 * Switches the garage between the main panel and the paint view through start and back, and glides
 * the camera home. Two flags carry the state between frames: backBool keeps the return glide
 * running in OnFrame, and paintViewOpen_ tells a waiting ad sequence whether its panel is still
 * wanted. The glide to the paint viewpoint belongs to MainMenuRotation, so start clears backBool
 * and back disables that component; otherwise both would move the camera at once.
 */
#include "flow/MenuManager.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "ads/ConsentDialog.h"
#include "ads/LoadingOverlayGuard.h"
#include "flow/MainMenuRotation.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/os/OsServices.h"
#include "state/SceneRoster.h"

namespace {
void SetActive(Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void EnableRotation(Ref<SceneObject>& camera, bool enabled) {
    if (!camera) return;
    if (auto* rotation = camera->FindComponent<MainMenuRotation>()) rotation->SetEnabled(enabled);
}
}  // namespace

void MenuManager::Describe(TypeBuilder<MenuManager>& type) {
    type.Field("MainPanel", &MenuManager::MainPanel)
        .Field("PaintPanel", &MenuManager::PaintPanel)
        .Field("colorPickerObject", &MenuManager::colorPickerObject)
        .Field("rotatingCamera", &MenuManager::rotatingCamera)
        .Field("cam", &MenuManager::cam)
        .Field("PointCamera", &MenuManager::PointCamera)
        .Field("QuitPanel", &MenuManager::QuitPanel)
        .Field("consent", &MenuManager::consent)
        .Field("packageName", &MenuManager::packageName)
        .Field("developerName", &MenuManager::developerName);
    type.Operation("Play", &MenuManager::Play)
        .Operation("start", &MenuManager::start)
        .Operation("back", &MenuManager::back)
        .Operation("Rate", &MenuManager::Rate)
        .Operation("More", &MenuManager::More)
        .Operation("Openlink", &MenuManager::Openlink)
        .Operation("Quit", &MenuManager::Quit)
        .Operation("StayInGame", &MenuManager::StayInGame);
}

void MenuManager::OnFirstFrame() {
    backBool = false;
    SetActive(PaintPanel, false);
    SetActive(colorPickerObject, false);
    SetActive(QuitPanel, false);
}

void MenuManager::OnFrame() {
    if (Input::KeyPressed("escape")) {
        // One press gets one answer, in this order: the consent dialog, leaving the paint view,
        // then the quit panel. The last is a toggle, so a second press closes the panel again.
        if (consent && consent->IsOpen()) consent->NonPersonalised();
        else if (InPaintView()) back();
        else if (QuitPanel) QuitPanel->SetActive(!QuitPanel->activeFlag());
    }
    if (!backBool || !cam || !PointCamera) return;
    const float f = 2 * engine().time().deltaTime;
    Transform& from = cam->transform();
    const Transform& to = PointCamera->transform();
    // Turn and move cover the same share of what remains, so the glide slows near home: a 0.02 s
    // frame gives 0.04, and a gap of 5 becomes 4.8. With frames of 0.5 s or more the share is
    // capped at 1 and the camera lands exactly.
    from.SetRotation(Slerp(from.rotation(), to.rotation(), std::clamp(f, 0.0f, 1.0f)));
    const Vec3 p = from.position();
    from.SetPosition(p + (to.position() - p) * std::min(f, 1.0f));
    distance = Distance(from.position(), to.position());
    // A step that covers only a share never quite closes the gap, so being within 1 unit counts as
    // arrived.
    if (distance <= 1) backBool = false;
}

bool MenuManager::InPaintView() const { return PaintPanel && PaintPanel->activeFlag(); }

void MenuManager::Play() { SceneRoster::LoadDirect(SceneRoster::kLevels); }

void MenuManager::start() {
    // The camera now glides to the paint viewpoint: a return glide still running would pull it
    // back every frame and leave it parked half-way.
    backBool = false;
    SetActive(MainPanel, false);
    // Drops an earlier ad sequence still in its waits. After a quick leave and return,
    // paintViewOpen_ is true again and could not tell the old sequence from the new one.
    StopAllSequences();
    // Set before the sequence starts, which without ads reaches its check of this flag with no
    // wait at all.
    paintViewOpen_ = true;
    StartSequence(ShowInterstitialAds(colorPickerObject));
    SetActive(PaintPanel, true);
    EnableRotation(rotatingCamera, true);
}

void MenuManager::back() {
    SetActive(MainPanel, true);
    SetActive(colorPickerObject, false);
    SetActive(PaintPanel, false);
    EnableRotation(rotatingCamera, false);
    backBool = true;
    // A paint ad sequence still waiting no longer shows the picker over the main panel.
    paintViewOpen_ = false;
}

// The panel is taken by value so that the sequence keeps its own reference across the waits. With
// no ads controller or no internet it skips straight to showing the panel.
Sequence MenuManager::ShowInterstitialAds(Ref<SceneObject> panel) {
    AdsController* ads = AdsController::Instance();
    if (ads && ads->IsInternetAvailable()) {
        LoadingOverlayGuard overlay(*ads);
        co_await WaitReal(2);
        ads->ShowInterstitial2();
        co_await WaitReal(2);
        // Ends the overlay before the picker is shown; the guard would otherwise last until the
        // end of this block.
        overlay.Release();
    }
    if (panel && paintViewOpen_) panel->SetActive(true);
}

void MenuManager::Rate() {
    if (auto* os = engine().service<OsServices>()) os->OpenStoreDetailsPage(packageName);
}

void MenuManager::More() {
    if (auto* os = engine().service<OsServices>()) os->OpenStoreDeveloperPage(developerName);
}

void MenuManager::Openlink(std::string address) {
    if (auto* os = engine().service<OsServices>()) os->OpenUrl(address);
}

void MenuManager::Quit() {
    if (auto* os = engine().service<OsServices>()) os->RequestQuit();
}

void MenuManager::StayInGame() { SetActive(QuitPanel, false); }
