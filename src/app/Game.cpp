#include "app/Game.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "app/GameComponents.h"
#include "app/SdkClockFollower.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/os/HeadlessOs.h"
#include "platform/prefs/MemoryPreferences.h"
#include "state/Progress.h"
#include "platform/core/Log.h"


GameSetup GameSetup::InMemory(std::string dataDir) {
    GameSetup setup;
    setup.dataDir = std::move(dataDir);
    setup.prefs = std::make_unique<MemoryPreferences>();
    setup.audio = std::make_unique<RecordingAudio>();
    return setup;
}

Game::Game(GameSetup setup)
    : prefs_(std::move(setup.prefs)), audio_(std::move(setup.audio)), os_(std::move(setup.os)), assets_(setup.files ? setup.files : std::make_shared<DesktopDataFiles>(setup.dataDir)) {
    if (!os_) os_ = std::make_unique<HeadlessOs>();
    auto sdkClock = setup.virtualClock ? SdkClock::Manual() : SdkClock::RealTime();
    ads_ = std::make_unique<AdsSdk>(setup.ads, sdkClock);
    adsDeployment_ = setup.adsDeployment;
    // The player's consent to personalised ads, as this run was given it or as stored (none: no).
    ads_->SetPersonalisedAds(adsDeployment_.personalisedAds.value_or(
        prefs_->GetInt(Progress::kAdsConsentKey) == Progress::kConsentPersonalised));
    // The SDK reads the device's network itself, on its worker thread.
    ads_->WatchNetwork([os = os_.get()] { return os->internetReachability() != NetworkReachability::NotReachable; });
    appServices_ = std::make_unique<AppServices>(setup.appServices, sdkClock);
    if (setup.virtualClock) sdkClock_ = std::make_unique<SdkClockFollower>(engine_, sdkClock, *ads_, *appServices_);
    sdkQueue_ = std::make_unique<ExecutorFrameHook>(engine_, ads_->executor());
    adOverlay_ = std::make_unique<AdOverlay>(engine_, *ads_, ui_);
    RegisterGameComponents(registry_);
    RegisterGameAssets(assets_);
    scenes_ = std::make_unique<SceneReader>(registry_, assets_);
    engine_.SetSceneSource(scenes_.get());
    engine_.SetService<PreferencesStore>(prefs_.get());
    // The sound switch as the player left it ("SON" 0: effects off; absent: on), from the first scene on.
    engine_.SetSoundEffectsOn(!prefs_->HasKey(Progress::kSoundKey) || prefs_->GetInt(Progress::kSoundKey) != 0);
    engine_.SetService<AudioDevice>(audio_.get());
    engine_.SetService<OsServices>(os_.get());
    engine_.SetService<AdsSdk>(ads_.get());
    engine_.SetService<AdsDeployment>(&adsDeployment_);
    engine_.SetService<AppServices>(appServices_.get());
}

// Scenes go first, while the services their components use still exist.
Game::~Game() { engine_.UnloadAll(); }

bool Game::LoadScene(const std::string& scene) {
    bool isIndex = !scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; });
    std::string name = scene;
    if (isIndex && scenes_->BuildIndexOf(scene) < 0) {
        int index = -1;  // stays -1, an index no scene has, when the digits are too many for an int
        std::from_chars(scene.data(), scene.data() + scene.size(), index);
        name = scenes_->NameAtBuildIndex(index);
        if (name.empty()) {
            Log::Error("No scene has build index " + scene);
            return false;
        }
    }
    return engine_.LoadSceneNow(name);
}

void Game::RunFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        if (ads_->HoldsAppInBackground()) {
            if (sdkClock_) sdkClock_->ElapseWithoutFrame(frameSeconds);
            backgroundSeconds_ += frameSeconds;
            continue;
        }
        engine_.RunFrame(frameSeconds + std::exchange(backgroundSeconds_, 0.0f));
    }
}
