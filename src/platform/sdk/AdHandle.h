// What every ad object of the ads SDK has: an ad unit identifier, the loaded, failed-to-load,
// opening, closed and paid handlers, LoadAd and Destroy. Base of BannerView and FullScreenAd.
//
// Handlers run on the SDK's worker thread. Registering again replaces the handler of that event.
// After Destroy() returns no handler of this object runs; Destroy waits only for a handler of this
// object that is running at that moment. The destructor destroys the object too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdError.h"
#include "platform/sdk/AdFormat.h"
#include "platform/sdk/AdPosition.h"
#include "platform/sdk/AdRequest.h"
#include "platform/sdk/AdSize.h"
#include "platform/sdk/AdValue.h"

class AdObject;
class AdsSdkCore;
class MobileAds;

class AdHandle {
public:
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    void OnAdLoaded(std::function<void()> handler);
    void OnAdFailedToLoad(std::function<void(const AdError&)> handler);
    void OnAdOpening(std::function<void()> handler);
    void OnAdClosed(std::function<void()> handler);
    void OnPaidEvent(std::function<void(const AdValue&)> handler);

    // Starts a request; its answer arrives later as loaded or failed to load. A malformed or empty
    // unit identifier fails to load with an invalid-request error.
    void LoadAd(const AdRequest& request);
    void Destroy();

    const std::string& adUnitId() const;
    uint64_t id() const;

protected:
    AdHandle(MobileAds& sdk, AdFormat format, std::string adUnitId, AdSize size, AdPosition position);
    ~AdHandle();

    const std::shared_ptr<AdsSdkCore> core_;
    const std::shared_ptr<AdObject> ad_;
};
