#include "app/SdkClockFollower.h"

SdkClockFollower::SdkClockFollower(Engine& engine, std::shared_ptr<SdkClock> clock, AdsSdk& ads,
                                   AppServices& appServices)
    : engine_(engine), clock_(std::move(clock)), ads_(ads), appServices_(appServices) {
    engine.AddHook(*this);
}

SdkClockFollower::~SdkClockFollower() { engine_.RemoveHook(*this); }

void SdkClockFollower::OnFrameStart() {
    pendingMs_ += engine_.time().realDeltaTime * 1000.0;
    auto whole = static_cast<int64_t>(pendingMs_);
    if (whole <= 0) return;
    pendingMs_ -= static_cast<double>(whole);
    clock_->Advance(SdkClock::Duration(whole));
    ads_.WaitUntilIdle();
    appServices_.WaitUntilIdle();
}
