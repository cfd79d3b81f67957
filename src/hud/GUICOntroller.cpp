/*
 * Runs the driving scene's screens by switching panels on and off together with the global time
 * scale and master volume. OnFirstFrame resets everything, OnFrame turns the static LevelComplete
 * and GameOver flags into end panels and then handles focus loss and the back key, and the button
 * operations do the rest. Pausing and leaving run as sequences that span several frames. They wait
 * in real time or frame by frame, because game time may stand still.
 */
#include "hud/GUICOntroller.h"

#include "ads/AdsController.h"
#include "hud/LoadingOverlay.h"
#include "hud/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/loader/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/vehicle/CarController.h"
#include "state/Preferences.h"
#include "state/Progress.h"

namespace {
// Sound effects follow "SON"; absent counts as on, so a first run has sound.
bool StoredSoundOn() { return !Preferences::HasKey(Progress::kSoundKey) || Preferences::GetInt(Progress::kSoundKey) != 0; }
}  // namespace

void GUICOntroller::Describe(TypeBuilder<GUICOntroller>& type) {
    // mainCamera, insideCamera and player are not registered here: OnFirstFrame finds them by tag.
    type.Field("pausePanel", &GUICOntroller::pausePanel)
        .Field("LevelCompletePanel", &GUICOntroller::LevelCompletePanel)
        .Field("GameOverPanel", &GUICOntroller::GameOverPanel)
        .Field("inGamePanel", &GUICOntroller::inGamePanel)
        .Field("DrivoPanel", &GUICOntroller::DrivoPanel)
        .Field("soundPanel", &GUICOntroller::soundPanel)
        .Field("loading", &GUICOntroller::loading)
        .Field("Every", &GUICOntroller::Every)
        .Field("GamePlayButtons", &GUICOntroller::GamePlayButtons)
        .Operation("OnHorn", &GUICOntroller::OnHorn)
        .Operation("OnSetting", &GUICOntroller::OnSetting)
        .Operation("cameraChange", &GUICOntroller::cameraChange)
        .Operation("OnPaused", &GUICOntroller::OnPaused)
        .Operation("OnResume", &GUICOntroller::OnResume)
        .Operation("Restart", &GUICOntroller::Restart)
        .Operation("OnNext", &GUICOntroller::OnNext)
        .Operation("OnMainMenu", &GUICOntroller::OnMainMenu)
        .Operation("OnSoundControl", &GUICOntroller::OnSoundControl)
        .Operation("OnMusic", &GUICOntroller::OnMusic)
        .Operation("OnSound", &GUICOntroller::OnSound)
        .Operation("OnSoundBack", &GUICOntroller::OnSoundBack)
        .Operation("HideBannerNative", &GUICOntroller::HideBannerNative);
}

void GUICOntroller::OnCreate() {
    _instance = this;
    Show(Every, true);
}

// The instance is overwritten by the next driving scene's controller; until then it must not
// point at a destroyed one.
void GUICOntroller::OnDestroyed() {
    // The comparison matters when the next controller has already registered itself: destroying
    // this one must not clear the newer pointer.
    if (_instance == this) _instance = nullptr;
}

void GUICOntroller::OnFirstFrame() {
    HideBannerNative();
    musicFlag = true;
    soundFlag = StoredSoundOn();  // so the first press of the sound switch always changes it
    SoundEffects::SetOn(soundFlag);
    Preferences::SetInt(Progress::kMusicKey, 1);  // every level starts with the music on
    MasterVolume::SetVolume(1);
    cmplt = false;
    control = 0;
    timer = kWinDelay;
    player = engine().FindByTag("Player");
    Time::SetTimeScale(1);
    Show(pausePanel, false);
    Show(LevelCompletePanel, false);
    Show(GameOverPanel, false);
    Show(soundPanel, false);
    Show(inGamePanel, true);
    Show(DrivoPanel, true);
    // Both flags are static and outlive the scene, so one left raised by the previous level would
    // open an end panel in this one.
    LevelComplete = false;
    GameOver = false;
    cameraSelect = true;
    insideCamera = engine().FindByTag("insideCamera");
    mainCamera = engine().FindByTag("MainCamera");
    if (!insideCamera) Log::Warning("No object tagged \"insideCamera\": the camera switch keeps the main camera");
    SetCameraEnabled(insideCamera, false);
    SetCameraEnabled(mainCamera, true);
    SceneObject* music = engine().FindByTag("GameManager");
    // Without a tagged object or an audio source on it, music_ stays empty and ApplyMusicSwitch
    // does nothing.
    music_ = Ref<AudioSource>(music ? music->FindComponent<AudioSource>() : nullptr);
    levelWon_ = paused_ = musicPausedBySwitch_ = false;
}

void GUICOntroller::OnFrame() {
    if (LevelComplete) {
        // Set on the first frame of the win, before the delay runs out, so a crash during the
        // delay already counts as coming after it.
        levelWon_ = true;
        // Counts down in game time, so a pause during the delay also holds back the panel.
        timer -= Time::deltaTime();
        if (timer <= 0) cmplt = true;
        if (cmplt && LevelComplete) {
            LevelComplete = false;
            cmplt = false;
            MasterVolume::SetVolume(0);
            Show(LevelCompletePanel, true);
            Show(pausePanel, false);
            Show(GameOverPanel, false);
            ClearSteeringWheel();
            Show(DrivoPanel, false);
            Show(inGamePanel, false);
        }
    }
    // A crash during the win delay stays raised until LevelComplete drops; then this block clears
    // it in the same frame, and levelWon_ keeps the game-over panel shut.
    if (GameOver && !LevelComplete) {
        GameOver = false;
        // A crash after the win (the next level already unlocked) does not take the win back.
        if (!levelWon_) {
            MasterVolume::SetVolume(0);
            ClearSteeringWheel();
            Show(LevelCompletePanel, false);
            Show(GameOverPanel, true);
            Show(pausePanel, false);
            Show(DrivoPanel, false);
            Show(inGamePanel, false);
        }
    }
    FollowPhoneHabits();
}

void GUICOntroller::FollowPhoneHabits() {
    // paused_ alone is not enough: a level end hides inGamePanel without setting paused_, and from
    // there neither focus loss nor the back key may open the pause menu.
    const bool driving = !paused_ && inGamePanel && inGamePanel->activeFlag();
    if (Input::FocusLost() && driving) {
        auto* ads = engine().service<AdsSdk>();
        if (!ads || !ads->IsFullScreenAdOpen()) Pause(false);  // our own ad taking the screen is no pause
        return;
    }
    // With none of the three screens below open, for instance while the pause ad sequence is still
    // waiting, the key does nothing.
    if (!Input::KeyPressed("escape") && !Input::KeyPressed("ac back")) return;
    if (driving) {
        OnPaused();
    } else if (pausePanel && pausePanel->activeFlag()) {
        OnResume();
    } else if (soundPanel && soundPanel->activeFlag()) {
        OnSoundBack();
    }
}

void GUICOntroller::OnHorn() {
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->playHorn();
    else
        Log::Warning("No sound manager: the horn stays silent");
}

void GUICOntroller::OnSetting() {
    // control 0: the on-screen wheel, 1: the on-screen buttons, -1: tilt; then the next one.
    const bool wheel = control == 0, tilt = control == -1;
    // control names the mode this press applies, not the one in use: from 0 the first press sets
    // the wheel and leaves 1, the second clears both flags for the buttons and leaves -1, the
    // third sets tilt and returns to 0.
    if (CarController* car = Car()) {
        car->steeringWheel = wheel;
        car->tiltSteering = tilt;
    }
    control = wheel ? 1 : (tilt ? 0 : -1);
}

void GUICOntroller::cameraChange() {
    const bool wasMain = cameraSelect;
    cameraSelect = !cameraSelect;
    // Without an inside camera the main one must stay enabled, or no view would be left.
    if (!insideCamera) return;
    SetCameraEnabled(insideCamera, wasMain);
    SetCameraEnabled(mainCamera, !wasMain);
}

void GUICOntroller::OnPaused() { Pause(true); }

// Freezes the game and hides the driving panels at once, even when the pause panel itself has to
// wait for the ad sequence. Setting paused_ here also keeps FollowPhoneHabits from pausing a
// second time meanwhile.
void GUICOntroller::Pause(bool showAd) {
    paused_ = true;
    MasterVolume::SetVolume(0);
    Time::SetTimeScale(0);
    Show(LevelCompletePanel, false);
    Show(GameOverPanel, false);
    Show(DrivoPanel, false);
    Show(inGamePanel, false);
    ClearSteeringWheel();
    if (showAd)
        StartSequence(Ads(pausePanel));
    else
        Show(pausePanel, true);
}

// Opens the panel after 3.5 s of real time with the ad step, or straight away when there is no
// controller, no internet or the ads switch is not 0. The waits must be real time, since Pause has
// set the time scale to 0. The panel is taken by value because the sequence outlives the call that
// started it.
Sequence GUICOntroller::Ads(Ref<SceneObject> panel) {
    Ref<AdsController> ads = AdsController::Instance();
    if (ads && ads->IsInternetAvailable() && Preferences::GetInt(Progress::kAdsSwitchKey) == 0) {
        LoadingOverlay overlay(*ads);
        co_await WaitReal(kOverlayBeforeAd);
        // Tested again because the controller may have gone during the wait.
        if (ads) ads->ShowInterstitial2();
        co_await WaitReal(kOverlayAfterAd);
        overlay.Hide();
    }
    Show(panel, true);
}

void GUICOntroller::OnResume() {
    paused_ = false;
    MasterVolume::SetVolume(1);
    Time::SetTimeScale(1);
    Show(LevelCompletePanel, false);
    Show(pausePanel, false);
    Show(GameOverPanel, false);
    Show(DrivoPanel, true);
    Show(inGamePanel, true);
    HideBannerNative();
}

void GUICOntroller::Restart() {
    // From the pause menu both are still 0, and they are global, so they are restored before the
    // load.
    MasterVolume::SetVolume(1);
    Time::SetTimeScale(1);
    SceneLoader::LoadThroughLoader("1");
}

void GUICOntroller::OnNext() { StartSequence(NExt_Home_Ads("levels")); }

void GUICOntroller::OnMainMenu() { StartSequence(NExt_Home_Ads("Main")); }

// Shared way out to the level list and the main menu; it shows no ad itself, only hides the
// banner. The name is taken by value so that it stays valid across the waits.
Sequence GUICOntroller::NExt_Home_Ads(std::string scene) {
    HideBannerNative();
    MasterVolume::SetVolume(1);
    Time::SetTimeScale(1);
    Show(loading, true);
    Ref<SceneLoader> loader = SceneLoader::LoadThroughLoader(scene);
    // A switch ends this sequence with the scene; still here once the loader is done, the scene
    // could not be loaded (logged): the loading panel comes down so the player can go on.
    while (loader && loader->loading()) co_await NextFrame();
    Show(loading, false);
}

void GUICOntroller::OnSoundControl() {
    // Time scale and volume are left alone, so a paused game stays frozen and silent while the
    // sound panel is open; its three ways out all lead back to pausePanel.
    Show(soundPanel, true);
    Show(LevelCompletePanel, false);
    Show(pausePanel, false);
    Show(GameOverPanel, false);
    Show(DrivoPanel, false);
    Show(inGamePanel, false);
}

void GUICOntroller::OnMusic() {
    Log::Info("MON = " + std::to_string(Preferences::GetInt(Progress::kMusicKey)));
    musicFlag = !musicFlag;
    // Stored before the switch is applied: while a pick-up zone is present, ApplyMusicSwitch
    // returns early and the stored value is what takes effect.
    Preferences::SetInt(Progress::kMusicKey, musicFlag ? 1 : 0);
    ApplyMusicSwitch();
    Show(soundPanel, false);
    Show(pausePanel, true);
}

// While the pick-up zone is there its music follower obeys "MON"; once the zone has removed
// itself, nothing would, so the switch pauses and resumes the music here. It only resumes music
// it paused itself, so the arrival sound of the drop is never talked over.
void GUICOntroller::ApplyMusicSwitch() {
    if (!music_ || pickUpZones > 0) return;
    // Music already paused by something else is not claimed here, so switching back on will not
    // resume it.
    if (!musicFlag && music_->isPlaying() && !music_->paused()) {
        music_->Pause();
        musicPausedBySwitch_ = true;
    } else if (musicFlag && musicPausedBySwitch_) {
        music_->UnPause();
        musicPausedBySwitch_ = false;
    }
}

void GUICOntroller::OnSound() {
    soundFlag = !soundFlag;
    Preferences::SetInt(Progress::kSoundKey, soundFlag ? 1 : 0);
    SoundEffects::SetOn(soundFlag);
    Show(soundPanel, false);
    Show(pausePanel, true);
}

void GUICOntroller::OnSoundBack() {
    Show(soundPanel, false);
    Show(pausePanel, true);
}

void GUICOntroller::HideBannerNative() {
    if (AdsController* ads = AdsController::Instance()) ads->HideBannerNative();
}

// Looked up afresh on each call; null without a player or a car controller on it, which callers
// have to check.
CarController* GUICOntroller::Car() const { return player ? player->FindComponent<CarController>() : nullptr; }

// Clears only the wheel flag: a van on the wheel falls back to the buttons, one on tilt keeps
// tilting, and control does not move.
void GUICOntroller::ClearSteeringWheel() {
    if (CarController* car = Car()) car->steeringWheel = false;
}

// An unassigned panel is skipped, so a scene may leave panels out.
void GUICOntroller::Show(const Ref<SceneObject>& panel, bool active) {
    if (panel) panel->SetActive(active);
}

void GUICOntroller::SetCameraEnabled(const Ref<SceneObject>& object, bool enabled) {
    if (!object) return;
    auto* camera = object->FindComponent<Camera>();
    if (!camera) return;
    camera->SetEnabled(enabled);
    // The interior model follows its camera, so it is active only while that camera is on.
    if (camera->interior) camera->interior->SetActive(enabled);
}
