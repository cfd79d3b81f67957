/*
 * Passes each frame's real time, less what ElapseWithoutFrame has already passed on, to Advance,
 * which moves the SDK clock by whole milliseconds and then waits for both SDKs to go idle.
 */
#include "app/SdkClockFollower.h"

#include <utility>

SdkClockFollower::SdkClockFollower(Engine& engine, std::shared_ptr<SdkClock> clock, AdsSdk& ads,
                                   AppServices& appServices)
    : engine_(engine), clock_(std::move(clock)), ads_(ads), appServices_(appServices) {
    engine.AddHook(*this);
}

SdkClockFollower::~SdkClockFollower() { engine_.RemoveHook(*this); }

void SdkClockFollower::OnFrameStart() {
    double ms = engine_.time().realDeltaTime * 1000.0 - std::exchange(elapsedWithoutFrameMs_, 0.0);
    Advance(ms > 0 ? ms : 0);
}

void SdkClockFollower::ElapseWithoutFrame(float seconds) {
    elapsedWithoutFrameMs_ += seconds * 1000.0;
    Advance(seconds * 1000.0);
}

void SdkClockFollower::Advance(double ms) {
    pendingMs_ += ms;
    auto whole = static_cast<int64_t>(pendingMs_);
    if (whole <= 0) return;
    // The fraction waits for the next call: 16.67 ms moves the clock by 16 and keeps 0.67, so
    // rounding never builds up.
    pendingMs_ -= static_cast<double>(whole);
    clock_->Advance(SdkClock::Duration(whole));
    ads_.WaitUntilIdle();
    appServices_.WaitUntilIdle();
}
