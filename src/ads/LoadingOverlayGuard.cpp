/*
 * Takes its own reference to the overlay, so the first release switches it off and later ones do
 * nothing.
 */
#include "ads/LoadingOverlayGuard.h"

#include "ads/AdsController.h"

LoadingOverlayGuard::LoadingOverlayGuard(AdsController& ads) : overlay_(ads._LoadingScreen) {
    if (overlay_) overlay_->SetActive(true);
}

void LoadingOverlayGuard::Release() {
    if (overlay_) overlay_->SetActive(false);
    overlay_ = Ref<SceneObject>();
}
