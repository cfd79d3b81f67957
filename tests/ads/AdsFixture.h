// An engine with everything the ads code reaches: in-memory preferences, a headless device, the
// simulated ads and app services SDKs on a manual clock that frames move, the main-thread
// executor drained at frame start, the recording GUI and the real data folder's templates. Every
// frame moves the SDK clock by the frame's time first and waits until the SDK has delivered what
// is due, so SDK latencies turn into fixed frame counts. (A soak test runs it on the real clock.)
// AdsWorld is the whole of it; AdsFixture is that world as a test fixture, and the hostile soak
// makes a fresh world for every sequence it plays.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "ads/AdsComponents.h"
#include "ads/AdsController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneReader.h"
#include "platform/loader/SceneLoader.h"
#include "platform/os/HeadlessOs.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/ExecutorFrameHook.h"
#include "platform/sdk/services/AppServices.h"
#include "platform/ui/ScreenGui.h"
#include "platform/ui/TextureFile.h"

inline AdsSdkSettings FixedLatencies() {
    using namespace std::chrono_literals;
    AdsSdkSettings settings;
    settings.initLatency = 250ms;
    settings.loadLatency = 300ms;
    settings.loadLatencyJitter = 0ms;
    settings.eventLatency = 20ms;
    settings.autoCloseAfter = 0ms;  // full-screen ads stay open until the test closes them
    return settings;
}

class AdsWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit AdsWorld(AdsSdkSettings settings = FixedLatencies(), std::shared_ptr<SdkClock> sdkClock = SdkClock::Manual())
        : clock(std::move(sdkClock)), ads(std::move(settings), clock) {
        ResetAdsState();
        SceneLoader::beforeSwitch = nullptr;
        RegisterAdsComponents(registry);
        assets.RegisterKind<Texture>(LoadTextureFile);
        engine.SetSceneSource(&scenes);
        engine.SetService<PreferencesStore>(&prefs);
        engine.SetService<OsServices>(&os);
        engine.SetService<AdsSdk>(&ads);
        engine.SetService<AppServices>(&appServices);
    }
    AdsWorld(const AdsWorld&) = delete;
    AdsWorld& operator=(const AdsWorld&) = delete;
    ~AdsWorld() {
        engine.UnloadAll();
        ResetAdsState();
        SceneLoader::beforeSwitch = nullptr;
    }

    void Frame(float seconds = kFrame) {
        pendingMs_ += seconds * 1000.0;
        auto whole = static_cast<int64_t>(pendingMs_);
        pendingMs_ -= static_cast<double>(whole);
        clock->Advance(SdkClock::Duration(whole));
        ads.WaitUntilIdle();
        appServices.WaitUntilIdle();
        engine.RunFrame(seconds);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // In frames of `frame` seconds (a sixtieth by default).
    void Seconds(double seconds, float frame = kFrame) {
        for (long i = std::lround(seconds / frame); i > 0; --i) Frame(frame);
    }

    // The controller from the template, before its first frame.
    AdsController& Controller() {
        AdsController* controller = AdsController::Instance();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    // The controller from the template once the SDK has started and the start-up requests have
    // all loaded (0.25 s start-up, six 0.3 s steps, 0.3 s loads).
    AdsController& StartedController() {
        AdsController& controller = Controller();
        Seconds(2.5);
        EXPECT_TRUE(controller.isAdsSdkInitialized);
        return controller;
    }

    std::shared_ptr<SdkClock> clock;
    AdsSdk ads;
    AppServices appServices{AppServicesSettings{}, clock};
    HeadlessOs os;
    MemoryPreferences prefs;
    ComponentRegistry registry;
    Assets assets{std::make_shared<DesktopDataFiles>(SR_SOURCE_DIR "/data")};
    SceneReader scenes{registry, assets};
    LogCapture log;
    Engine engine;
    ExecutorFrameHook drain{engine, ads.executor()};
    ScreenGui gui{engine};

private:
    double pendingMs_ = 0;
};

class AdsFixture : public ::testing::Test, public AdsWorld {
public:
    using AdsWorld::AdsWorld;
};
