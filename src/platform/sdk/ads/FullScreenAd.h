// What interstitial and rewarded ads share: the loaded flag, Show and the failed-to-show event.
// A full-screen ad shows once. Show fails to show (asynchronously, with an AdFailure) when the ad is
// not loaded yet, has been shown already, has expired (AdsSdkSettings::adExpiry after it loaded)
// or while another full-screen ad is open. A successful show reports opening and paid; the ad
// stays open until the player closes it (AdsSdk::CloseFullScreenAd, or the auto-close of
// headless runs), which reports closed.
#pragma once

#include "platform/sdk/ads/AdHandle.h"

class FullScreenAd : public AdHandle {
public:
    void OnShowFailed(std::function<void(const AdFailure&)> handler);

    // True once loaded, until shown, expired or destroyed. Safe from any thread.
    bool IsLoaded() const;
    // True from a successful show until its closed event has been delivered: the ad is on screen.
    bool IsShowing() const;
    void Show();

protected:
    FullScreenAd(AdsSdk& sdk, AdFormat format, std::string adUnitId);
    ~FullScreenAd() = default;
};
