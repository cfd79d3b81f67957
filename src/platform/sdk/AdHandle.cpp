/*
 * Forwards an ad object's calls to the two shared objects it holds: handlers are registered on
 * ad_, while loading and destroying go through core_ with ad_ as the argument.
 */
#include "platform/sdk/AdHandle.h"

#include "platform/sdk/AdsSdkCore.h"
#include "platform/sdk/MobileAds.h"

// core_ is declared before ad_, so it is already set when Create is called through it.
AdHandle::AdHandle(MobileAds& sdk, AdFormat format, std::string adUnitId, AdSize size, AdPosition position)
    : core_(sdk.core_), ad_(core_->Create(format, std::move(adUnitId), size, position)) {}

// Also runs after an explicit Destroy, so the core can be asked to destroy the same ad twice.
AdHandle::~AdHandle() { Destroy(); }

void AdHandle::OnAdLoaded(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::loaded, std::move(handler));
}

void AdHandle::OnAdFailedToLoad(std::function<void(const AdError&)> handler) {
    ad_->Register(&AdObject::Handlers::failedToLoad, std::move(handler));
}

void AdHandle::OnAdOpening(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::opening, std::move(handler));
}

void AdHandle::OnAdClosed(std::function<void()> handler) {
    ad_->Register(&AdObject::Handlers::closed, std::move(handler));
}

void AdHandle::OnPaidEvent(std::function<void(const AdValue&)> handler) {
    ad_->Register(&AdObject::Handlers::paid, std::move(handler));
}

void AdHandle::LoadAd(const AdRequest& /*request*/) { core_->Load(ad_); }

void AdHandle::Destroy() { core_->Destroy(ad_); }

const std::string& AdHandle::adUnitId() const { return ad_->unitId; }

uint64_t AdHandle::id() const { return ad_->id; }
