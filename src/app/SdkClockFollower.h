// In headless runs and tests the game runs on a virtual clock, faster than real time; the
// simulated SDKs then run on a manual clock that this hook moves with the game's real frame time,
// waiting each frame until the SDK workers have delivered what is due. Ads thus load after the
// same number of frames on every run.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkClock.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/services/AppServices.h"

class SdkClockFollower : public FrameHook {
public:
    SdkClockFollower(Engine& engine, std::shared_ptr<SdkClock> clock, AdsSdk& ads, AppServices& appServices);
    ~SdkClockFollower() override;

    void OnFrameStart() override;
    // The app is in the background: the SDK clock moves on without a frame; the next frame, which
    // is told this time as well, does not move it again.
    void ElapseWithoutFrame(float seconds);

private:
    Engine& engine_;
    std::shared_ptr<SdkClock> clock_;
    AdsSdk& ads_;
    AppServices& appServices_;
    void Advance(double ms);

    double pendingMs_ = 0;
    double elapsedWithoutFrameMs_ = 0;
};
