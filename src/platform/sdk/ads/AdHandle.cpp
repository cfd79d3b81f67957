/*
 * Connects an ad object's public calls to its AdObject record, which stores the handlers, and to
 * the shared AdsSdkCore, which takes the load and destroy calls. Register handlers before Load,
 * since an event that finds its slot empty is lost.
 */
#include "platform/sdk/ads/AdHandle.h"

#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/AdsSdkCore.h"

// core_ is declared before ad_ and so is set first, which the call to Create needs. The shared_ptr
// keeps the core alive after the AdsSdk is gone.
AdHandle::AdHandle(AdsSdk& sdk, AdFormat format, std::string adUnitId, BannerSize size, AdPosition position)
    : core_(sdk.core_), ad_(core_->Create(format, std::move(adUnitId), size, position)) {}

AdHandle::~AdHandle() { Destroy(); }

void AdHandle::OnLoaded(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::loaded, std::move(handler));
}

void AdHandle::OnLoadFailed(std::function<void(const AdFailure&)> handler) {
    ad_->Register(&AdObject::Handlers::failedToLoad, std::move(handler));
}

void AdHandle::OnOpened(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::opening, std::move(handler));
}

void AdHandle::OnClosed(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::closed, std::move(handler));
}

void AdHandle::OnPaid(std::function<void(const PaidAmount&)> handler) {
    ad_->Register(&AdObject::Handlers::paid, std::move(handler));
}

void AdHandle::Load(const LoadOptions& /*request*/) { core_->Load(ad_); }

void AdHandle::Destroy() { core_->Destroy(ad_); }

const std::string& AdHandle::adUnitId() const { return ad_->unitId; }

uint64_t AdHandle::id() const { return ad_->id; }
