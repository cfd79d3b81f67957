// Holds the ads controller's loading overlay on for one interstitial sequence of a screen. Kept
// inside the sequence, it switches the overlay off again when the sequence ends early (the scene is
// left, its object deactivated) as well as at the sequence's own last step; an overlay it did not
// switch on is left alone.
//
//   LoadingOverlayGuard overlay(*ads);   // on
//   co_await WaitReal(2);                // leaving the scene here switches it off
//   ads->ShowInterstitial1();
//   co_await WaitReal(2);
//   overlay.Release();                   // off
#pragma once

#include "platform/core/SceneObject.h"

class AdsController;

class LoadingOverlayGuard {
public:
    explicit LoadingOverlayGuard(AdsController& ads);
    ~LoadingOverlayGuard() { Release(); }
    LoadingOverlayGuard(const LoadingOverlayGuard&) = delete;
    LoadingOverlayGuard& operator=(const LoadingOverlayGuard&) = delete;

    void Release();

private:
    Ref<SceneObject> overlay_;
};
