// The in-game controller of the driving scene: it puts every level into its starting state
// (panels, time scale, master volume, music on, cameras, end-of-level flags), turns the two
// end-of-level flags raised by the passenger mission into the level-complete and game-over
// panels, and carries out the on-screen buttons: horn, steering mode, camera switch, pause,
// resume, restart, next, main menu, sound panel, music and sound switches.
//
// Screen states: driving (inGamePanel, DrivoPanel), win delay (1 s of game time after the win),
// pausing (behind the ads overlay while the ad conditions hold), paused (pausePanel), sound
// settings (soundPanel), level complete, game over, leaving. Pausing sets time scale and master
// volume to 0, resuming sets both to 1, a level end sets only the volume to 0.
//
// Beyond the buttons, as players expect on a phone: losing focus or going to the background
// while driving opens the pause menu at once, without an ad (unless our own full-screen ad took
// the focus); the back key (Escape on the desktop) pauses while driving, resumes from the pause
// menu and goes back from the sound panel to the pause menu, as the sound panel's Back button
// does (`OnSoundBack`: no ad, no switch toggled, nothing stored).
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class CarController;

class GUICOntroller : public Component {
public:
    static inline bool LevelComplete = false;  // level won, waiting to be shown
    static inline bool GameOver = false;       // level lost, waiting to be shown
    static inline GUICOntroller* _instance = nullptr;  // the current driving scene's controller
    // Pick-up zones taking part in the frame (each counts itself in and out); while one does, it
    // keeps the music following the music switch.
    static inline int pickUpZones = 0;

    static constexpr float kWinDelay = 1.0f;          // game seconds from the win to its panel
    static constexpr float kOverlayBeforeAd = 2.0f;   // real seconds of overlay before the ad
    static constexpr float kOverlayAfterAd = 1.5f;    // real seconds of overlay after it

    Ref<SceneObject> pausePanel;
    Ref<SceneObject> LevelCompletePanel;
    Ref<SceneObject> GameOverPanel;
    Ref<SceneObject> inGamePanel;
    Ref<SceneObject> DrivoPanel;
    Ref<SceneObject> soundPanel;
    Ref<SceneObject> loading;
    Ref<SceneObject> Every;
    Ref<SceneObject> GamePlayButtons;
    Ref<SceneObject> mainCamera;
    Ref<SceneObject> insideCamera;
    Ref<SceneObject> player;
    int control = 0;
    bool cameraSelect = true;
    bool cmplt = false;
    bool musicFlag = true;
    bool soundFlag = true;
    float timer = kWinDelay;

    static void Describe(TypeBuilder<GUICOntroller>& type);

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void OnHorn();
    void OnSetting();
    void cameraChange();
    void OnPaused();
    void OnResume();
    void Restart();
    void OnNext();
    void OnMainMenu();
    void OnSoundControl();
    void OnMusic();
    void OnSound();
    void OnSoundBack();
    void HideBannerNative();

    // The level was won this run of the scene: a later crash no longer loses it.
    bool levelWon() const { return levelWon_; }

private:
    Sequence Ads(Ref<SceneObject> panel);
    Sequence NExt_Home_Ads(std::string scene);
    void Pause(bool showAd);
    void FollowPhoneHabits();
    void ClearSteeringWheel();
    CarController* Car() const;
    static void Show(const Ref<SceneObject>& panel, bool active);
    static void SetCameraEnabled(const Ref<SceneObject>& object, bool enabled);
    void ApplyMusicSwitch();

    bool levelWon_ = false;
    bool paused_ = false;             // from the pause press until resume
    bool musicPausedBySwitch_ = false;  // the music switch paused the music after boarding
    Ref<AudioSource> music_;
};
