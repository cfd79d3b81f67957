// The ads controller's loading overlay as a timed sequence shows it around a full-screen ad.
// Kept as a local of the sequence, it takes the overlay down again when the sequence ends early
// (its object deactivated, its scene left) while the overlay it switched on is still up, so the
// player is never left behind an overlay for good.
//
//   LoadingOverlay overlay(*ads);      // on
//   co_await WaitReal(2.0);
//   ads->ShowInterstitial2();
//   co_await WaitReal(2.0);
//   overlay.Hide();                    // off
#pragma once

#include "ads/AdsController.h"

class LoadingOverlay {
public:
    explicit LoadingOverlay(AdsController& ads) : screen_(ads._LoadingScreen.get()) {
        if (SceneObject* screen = screen_.get()) screen->SetActive(true);
    }
    ~LoadingOverlay() { Hide(); }
    LoadingOverlay(const LoadingOverlay&) = delete;
    LoadingOverlay& operator=(const LoadingOverlay&) = delete;

    void Hide() {
        if (SceneObject* screen = screen_.get()) screen->SetActive(false);
        screen_ = Ref<SceneObject>();
    }

private:
    Ref<SceneObject> screen_;
};
