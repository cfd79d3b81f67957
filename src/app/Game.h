// The assembled game: engine, scene data, preferences and sound, with the backends the caller
// chose. The runner (main) and whole-game tests both drive it.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "ads/AdsDeployment.h"
#include "app/AdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneReader.h"
#include "platform/input/ScriptedInput.h"
#include "platform/os/OsServices.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/sdk/ads/ExecutorFrameHook.h"
#include "platform/sdk/services/AppServices.h"
#include "platform/ui/ScreenGui.h"
#include "platform/ui/UiSystem.h"

class SdkClockFollower;

struct NonFiniteValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct GameSetup {
    std::string dataDir;
    std::shared_ptr<const DataFiles> files;  // empty: the folder dataDir of the file system
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<OsServices> os;  // empty: a headless device with the default settings
    AdsSdkSettings ads;
    AdsDeployment adsDeployment;  // overrides of the ads controller template
    AppServicesSettings appServices;
    // Frames advance a virtual clock (headless runs, tests); the SDKs then follow it.
    bool virtualClock = true;

    // In-memory preferences, recorded sound, a headless device: for tests and benchmarks.
    static GameSetup InMemory(std::string dataDir);
};

class Game {
public:
    // Throws DataError when the data folder's roster is missing or malformed.
    explicit Game(GameSetup setup);
    ~Game();

    Engine& engine() { return engine_; }
    PreferencesStore& prefs() { return *prefs_; }
    AudioDevice& audio() { return *audio_; }
    OsServices& os() { return *os_; }
    AdsSdk& ads() { return *ads_; }
    AppServices& appServices() { return *appServices_; }
    // The immediate-mode GUI: what it draws goes over the retained UI, and is recorded.
    ScreenGui& gui() { return gui_; }
    // The retained UI: layout, touches and what it draws.
    UiSystem& ui() { return ui_; }
    // The ads SDK's banners and full-screen ads as the screen shows them.
    AdOverlay& adOverlay() { return *adOverlay_; }
    SceneReader& scenes() { return *scenes_; }
    const DataFiles& files() const { return assets_.files(); }
    PhysicsSystem& physics() { return physics_; }
    // The input of headless runs and tests: scripted, by the autopilot or the test.
    ScriptedInput& input() { return input_; }

    // By name, or by build index when `scene` is all digits. False (error logged) on failure.
    bool LoadScene(const std::string& scene);
    // While an open full-screen ad holds the app in the background (AdsSdkSettings::
    // pausesAppWhileOpen) the game's frames stop; real time and the SDK's clock go on, and the
    // next frame is told the whole time that passed.
    void RunFrames(int frames, float frameSeconds);

    // Every object's path, tag, active flags, world position and Euler angles, its components
    // (enabled flags, buttons' interactable flags, renderers' material colours, lights' type and
    // intensity), every preference, the rendering camera, time scale, master volume, the mission
    // flags and singletons, each clip's play count and the addresses opened. Throws
    // NonFiniteValue, naming the object and field, rather than write a number that is not finite.
    nlohmann::json Snapshot();

private:
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<OsServices> os_;
    ComponentRegistry registry_;
    Assets assets_;
    Engine engine_;
    PhysicsSystem physics_{engine_};
    ScriptedInput input_{engine_};
    UiSystem ui_{engine_};
    AdsDeployment adsDeployment_;
    std::unique_ptr<AdsSdk> ads_;
    std::unique_ptr<AppServices> appServices_;
    std::unique_ptr<SdkClockFollower> sdkClock_;
    std::unique_ptr<ExecutorFrameHook> sdkQueue_;  // after the clock: what it made due runs this frame
    ScreenGui gui_{engine_};
    std::unique_ptr<AdOverlay> adOverlay_;
    std::unique_ptr<SceneReader> scenes_;
    float backgroundSeconds_ = 0;  // real time spent in the background, not yet given to a frame
};
