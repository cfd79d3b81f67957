// What every ad object of the ads SDK has: an ad unit identifier, the loaded, failed-to-load,
// opening, closed and paid handlers, Load and Destroy. Base of BannerView and FullScreenAd.
//
// Handlers run on the SDK's worker thread. Registering again replaces the handler of that event.
// After Destroy() returns no handler of this object runs; Destroy waits only for a handler of this
// object that is running at that moment. The destructor destroys the object too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/ads/AdsSdkTypes.h"

class AdObject;
class AdsSdkCore;
class AdsSdk;

class AdHandle {
public:
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    void OnLoaded(std::function<void()> handler);
    void OnLoadFailed(std::function<void(const AdFailure&)> handler);
    void OnOpened(std::function<void()> handler);
    void OnClosed(std::function<void()> handler);
    void OnPaid(std::function<void(const PaidAmount&)> handler);

    // Starts a request; its answer arrives later as loaded or failed to load. A malformed or empty
    // unit identifier fails to load with an invalid-request error.
    void Load(const LoadOptions& request);
    void Destroy();

    const std::string& adUnitId() const;
    uint64_t id() const;

protected:
    AdHandle(AdsSdk& sdk, AdFormat format, std::string adUnitId, BannerSize size, AdPosition position);
    ~AdHandle();

    const std::shared_ptr<AdsSdkCore> core_;
    const std::shared_ptr<AdObject> ad_;
};
