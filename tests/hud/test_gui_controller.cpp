// The in-game controller on the real driving scene: level start, the end-of-level panels, pause
// with and without its ad, the steering modes, the camera switch, the horn, the music and sound
// switches, leaving the scene, and what a phone's player expects of focus loss and the back key.
#include "DrivingScene.h"

#include "ads/AdsController.h"
#include "app/Autopilot.h"
#include "hud/LevelResultPanel.h"
#include "hud/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"
#include "state/LevelRecord.h"
#include "state/Progress.h"

namespace {

// Shown, Press and Find take these scene paths, so an object renamed in the scene data has to be
// renamed here as well.
constexpr const char* kInGame = "GUI/HUD/InGamePanel";
constexpr const char* kDrivo = "GUI/HUD/GamePlayButtons/DrivoPanel";
constexpr const char* kPause = "GUI/HUD/PausePanel";
constexpr const char* kSound = "GUI/HUD/SoundPanel";
constexpr const char* kComplete = "GUI/HUD/LevelCompletePanel";
constexpr const char* kGameOver = "GUI/HUD/GameOverPanel";

// Each test gets its own driving scene. The flag handed to DrivingScene decides whether the ads
// side is online, and OfflineController differs in nothing else.
struct Controller : DrivingScene {
    void ExpectTheResultShown(bool firstWin);
    explicit Controller(bool online = true) : DrivingScene(online) {}
    // The van is looked up on each call rather than kept, because a test that loads the scene
    // again would otherwise hold a pointer into the old one. Nothing checks the lookup, so the
    // scene must have a Van with a CarController.
    CarController& car() { return *Find("Van")->FindComponent<CarController>(); }
    std::string Label(const std::string& path) { return Find(path)->FindComponent<Text>()->text; }
    bool CameraOn(const std::string& path) { return Find(path)->FindComponent<Camera>()->enabled(); }
    // With no ads controller, or one without a loading screen, the overlay counts as not shown, so
    // tests may ask at any time, even before the ads have started.
    bool OverlayShown() {
        AdsController* ads = AdsController::_instance.get();
        return ads && ads->_LoadingScreen && ads->_LoadingScreen->activeInTree();
    }
    // Driving means both driving panels are up and the four others are down. A panel left open on
    // top of the driving ones fails here too, and the message names it.
    void ExpectDriving() {
        EXPECT_TRUE(Shown(kInGame));
        EXPECT_TRUE(Shown(kDrivo));
        for (auto* panel : {kPause, kSound, kComplete, kGameOver}) EXPECT_FALSE(Shown(panel)) << panel;
    }
};

struct OfflineController : Controller {
    OfflineController() : Controller(false) {}
};

TEST_F(Controller, EveryLevelStartsDrivingWithMusicOnAndTheMainCamera) {
    game->prefs().SetInt("MON", 0);  // switched off in the level before
    // The flag is static and outlives the scene. Opening the game over panel also clears it, so
    // the check on the flag alone would not prove much; ExpectDriving adds that the panel did not
    // open, which means the leftover was dropped and not acted on.
    GUICOntroller::GameOver = true;
    ASSERT_TRUE(game->LoadScene("1"));
    Frames(1);
    ExpectDriving();
    EXPECT_EQ(game->prefs().GetInt("MON"), 1);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_FALSE(GUICOntroller::GameOver);
    EXPECT_TRUE(CameraOn("Van/ChaseCamera"));
    EXPECT_FALSE(CameraOn("Van/InsideCamera"));
    EXPECT_TRUE(Shown("GUI/HUD"));  // "Every", switched on at creation
}

// The delay is 60 frames of game time. Thirty pass before the pause and 28 after it, 58 in all, so
// the panel is still closed; three more make 61 and it is open. The 120 paused frames would have
// opened it long before if they counted.
TEST_F(Controller, TheLevelCompletePanelOpensOneSecondOfGameTimeAfterTheWinAndPauseHaltsTheCountdown) {
    car().steeringWheel = true;
    GUICOntroller::LevelComplete = true;
    Frames(30);
    // A stored 1 switches the ads off. Without it Pause would put the loading overlay up first and
    // the menu with its Resume button would come only seconds later.
    game->prefs().SetInt("isAdsPlay", 1);  // the pause menu at once
    Press("GUI/HUD/InGamePanel/Pause");
    Frames(120);  // paused: the win delay stands still
    EXPECT_FALSE(Shown(kComplete));
    Press("GUI/HUD/PausePanel/Box/Resume");
    Frames(28);
    EXPECT_FALSE(Shown(kComplete));
    Frames(3);
    EXPECT_TRUE(Shown(kComplete));
    EXPECT_FALSE(GUICOntroller::LevelComplete);
    EXPECT_FALSE(Shown(kInGame));
    EXPECT_FALSE(Shown(kDrivo));
    EXPECT_FALSE(car().steeringWheel);
    // The end panel mutes the game but leaves time running, unlike pause, which sets both the
    // volume and the time scale to 0.
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(timeScale(), 1.0f);
}

// A crash needs no delay: one frame after the flag is set the panel is up and the flag is cleared
// again. The second half reloads the level, because the first has already ended it.
TEST_F(Controller, ACrashShowsTheGameOverPanelButNeverTakesAWinBack) {
    GUICOntroller::GameOver = true;
    Frames(1);
    EXPECT_TRUE(Shown(kGameOver));
    EXPECT_FALSE(Shown(kInGame));
    EXPECT_FALSE(Shown(kDrivo));
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_FALSE(GUICOntroller::GameOver);

    // A crash in the win delay, in the frame the panel opens, and after it: the win holds.
    ASSERT_TRUE(game->LoadScene("1"));
    Frames(1);
    // Both flags are raised before the same frame, so the controller has to choose between them.
    // After 30 frames the win is still counting down with no game over panel, and after 61 the win
    // panel opens.
    GUICOntroller::LevelComplete = true;
    GUICOntroller::GameOver = true;
    Frames(30);
    EXPECT_FALSE(Shown(kGameOver));
    Frames(31);
    ASSERT_TRUE(Shown(kComplete));
    GUICOntroller::GameOver = true;
    Frames(1);
    EXPECT_TRUE(Shown(kComplete));
    EXPECT_FALSE(Shown(kGameOver));
}

// Pausing with ads goes through three states: the overlay at once, the interstitial about two
// seconds later, and then the pause menu once the overlay is gone. The driving panel is hidden
// from the first of them on.
TEST_F(Controller, PauseShowsTheInterstitialBehindTheOverlayThenTheMenuAndResumeRestoresBoth) {
    Frames(240);  // the ads controller has started and loaded its slots
    car().steeringWheel = true;
    Press("GUI/HUD/InGamePanel/Pause");
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_FALSE(car().steeringWheel);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FALSE(Shown(kInGame));
    // The time scale is 0 here and the ad still arrives, so this wait runs on real time. A wait in
    // game time would never end and the player would stay behind the overlay.
    Frames(2 * 60 + 5);
    EXPECT_TRUE(game->ads().IsFullScreenAdOpen());
    // By now 125 + 90 = 215 frames have passed since the press, about 3.6 seconds. The menu has
    // replaced the overlay, and the game stays frozen until Resume.
    Frames(90);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Shown(kPause));
    EXPECT_EQ(timeScale(), 0.0f);

    Press("GUI/HUD/PausePanel/Box/Resume");
    ExpectDriving();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_FALSE(car().steeringWheel);  // resume does not bring the wheel back
}

// Nothing runs between the press and the checks, so the menu has to open inside the button's own
// handler.
TEST_F(Controller, WithAdsSwitchedOffThePauseMenuOpensInTheSameFrame) {
    game->prefs().SetInt("isAdsPlay", 1);
    Press("GUI/HUD/InGamePanel/Pause");
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(OfflineController, OfflineThePauseMenuOpensInTheSameFrame) {
    // The ads side gets the same four seconds as in the online test, so the missing overlay comes
    // from being offline and not from asking too early.
    Frames(240);
    Press("GUI/HUD/InGamePanel/Pause");
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
}

// A press counter picks the mode, in a cycle of three: wheel, buttons, tilt, then wheel again.
// Pause changes the car's mode but not the counter, so after Resume the two can disagree.
TEST_F(Controller, SettingsPressesCycleWheelButtonsTiltAndPauseLeavesTheCounter) {
    car().mobileControls = true;
    struct Mode {
        bool wheel, tilt;
    };
    // Neither flag set stands for the on-screen buttons, so the second row is a mode of its own
    // and not an empty one. The fourth row shows the cycle closing.
    const Mode expected[] = {{true, false}, {false, false}, {false, true}, {true, false}};
    EXPECT_EQ(Label("GUI/HUD/InGamePanel/Steering/Mode"), "BUTTONS");  // the scene's own start
    for (const Mode& mode : expected) {
        Press("GUI/HUD/InGamePanel/Steering");
        EXPECT_EQ(car().steeringWheel, mode.wheel);
        EXPECT_EQ(car().tiltSteering, mode.tilt);
        // The car's flags are checked straight after the press, but the label is given one frame
        // to follow.
        Frames(1);
        EXPECT_EQ(Label("GUI/HUD/InGamePanel/Steering/Mode"), mode.tilt ? "TILT" : (mode.wheel ? "WHEEL" : "BUTTONS"));
    }
    // Four presses leave the counter at 1, the wheel. Pause and Resume then put the car on
    // buttons. The next press moves the counter on to buttons, which changes nothing visible, and
    // only the one after that gives tilt. A counter reset by the pause would give the wheel first.
    EXPECT_EQ(controller().control, 1);
    game->prefs().SetInt("isAdsPlay", 1);
    Press("GUI/HUD/InGamePanel/Pause");
    Press("GUI/HUD/PausePanel/Box/Resume");
    EXPECT_FALSE(car().steeringWheel);  // back on the on-screen buttons
    Frames(1);
    EXPECT_EQ(Label("GUI/HUD/InGamePanel/Steering/Mode"), "BUTTONS");
    Press("GUI/HUD/InGamePanel/Steering");
    EXPECT_FALSE(car().steeringWheel);
    EXPECT_FALSE(car().tiltSteering);
    Press("GUI/HUD/InGamePanel/Steering");
    EXPECT_TRUE(car().tiltSteering);
}

// Presses 1 and 3 select the inside camera, 2 and 4 the chase camera. Checking both cameras each
// time shows that exactly one is on after every press.
TEST_F(Controller, OddCameraPressesGiveTheInsideCameraEvenOnesTheMainCamera) {
    for (int press = 1; press <= 4; ++press) {
        Press("GUI/HUD/InGamePanel/Camera");
        EXPECT_EQ(CameraOn("Van/InsideCamera"), press % 2 == 1) << press;
        EXPECT_EQ(CameraOn("Van/ChaseCamera"), press % 2 == 0) << press;
        EXPECT_EQ(Find("Van/Cockpit")->activeInTree(), press % 2 == 1) << "the cockpit only from the driver's seat";
        Frames(1);
        EXPECT_EQ(Label("GUI/HUD/InGamePanel/Camera/Mode"), press % 2 == 1 ? "DRIVER" : "CHASE") << press;
    }
}

// Seen from the driver's seat, the wheel's top turns right with a right turn and back with the steering.
TEST_F(Controller, TheCockpitsSteeringWheelTurnsWithTheSteering) {
    EXPECT_FALSE(Find("Van/Cockpit")->activeInTree());
    EXPECT_FALSE(Find("Van/Cockpit")->FindComponent<MeshDrawer>()->castsShadow);
    Press("GUI/HUD/InGamePanel/Camera");
    SceneObject* wheel = Find("Van/Cockpit/SteeringWheel");
    // The wheel's up direction is turned into the van's own frame, so the van's heading and motion
    // drop out. There x points to the right: about 0 when straight, positive when the top leans
    // right.
    auto top = [&] { return Find("Van")->transform().WorldToLocalDirection(wheel->transform().rotation() * Vec3::Up()); };
    Frames(2);
    const Vec3 straight = top();
    EXPECT_NEAR(straight.x, 0.0f, 0.01f);
    for (float steer : {1.0f, -1.0f}) {
        game->input().SetAxis("Horizontal", steer);
        Frames(3);
        // Multiplying by the steering sign lets one check serve both sides: a lean to x = -0.8 at
        // steer -1 gives 0.8. More than 0.7 on a unit vector means the top has turned roughly 45
        // degrees or further.
        EXPECT_GT(top().x * steer, 0.7f) << steer;
        EXPECT_LT(Distance(wheel->transform().localPosition(), Vec3{-0.45f, 1.2f, 1.22f}), 1e-4f) << "it turns in place";
    }
    game->input().SetAxis("Horizontal", 0);
    Frames(3);
    EXPECT_LT(Distance(top(), straight), 0.01f);
}

TEST_F(Controller, EachHornPressPlaysTheHornOnceAndTheSoundSwitchSilencesIt) {
    for (int press = 1; press <= 3; ++press) {
        Press("GUI/HUD/InGamePanel/Horn");
        EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), press);
    }
    // Plays are counted both by the recorder and by the game's own audio, and the two have to
    // agree.
    EXPECT_EQ(game->audio().playCounts().at("sounds/horn.wav"), 3);

    // "SON" stored off in an earlier run: the first press of the switch turns sound on.
    game->prefs().SetInt("SON", 0);
    ASSERT_TRUE(game->LoadScene("1"));
    Frames(1);
    Press("GUI/HUD/InGamePanel/Horn");
    // The recorder's count carries on across the reload, so a silent horn leaves it at 3, and the
    // press after switching on makes it 4.
    EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), 3);  // effects off
    game->prefs().SetInt("isAdsPlay", 1);
    Press("GUI/HUD/InGamePanel/Pause");
    Press("GUI/HUD/PausePanel/Box/Sound");
    EXPECT_TRUE(Shown(kSound));
    // The switch flips the stored value, 0 to 1 here, and also closes the sound panel and goes
    // back to the pause menu. Resume can therefore be pressed next without another step.
    Press("GUI/HUD/SoundPanel/Box/Effects");
    EXPECT_EQ(game->prefs().GetInt("SON"), 1);
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(Shown(kSound));
    Press("GUI/HUD/PausePanel/Box/Resume");
    Press("GUI/HUD/InGamePanel/Horn");
    EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), 4);
}

// One tap makes two sounds, the button's click and the horn. With effects off both counts stay at
// 1, so the click obeys the same switch.
TEST_F(Controller, AFingerOnTheHornClicksAndHonksUnlessTheSoundIsOff) {
    Tap("GUI/HUD/InGamePanel/Horn");
    EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), 1);
    EXPECT_EQ(game->audio().playCounts().at("sounds/click.wav"), 1);
    SoundEffects::SetOn(false);
    Tap("GUI/HUD/InGamePanel/Horn");
    EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), 1);
    EXPECT_EQ(game->audio().playCounts().at("sounds/click.wav"), 1);
}

// There is no fixture here, so the test resets the process-wide state itself, before its first
// game and after its last, to keep later tests from seeing what these games left behind.
TEST(SoundSwitch, TheStoredSwitchHoldsFromTheGamesStart) {
    ResetProcessState();
    for (int stored : {0, 1}) {
        GameSetup setup = GameSetup::InMemory(SR_SOURCE_DIR "/data");
        // The value has to be stored before the setup is moved into the game, since the engine's
        // switch is checked straight after construction with no scene loaded.
        setup.prefs->SetInt("SON", stored);
        Game game(std::move(setup));
        EXPECT_EQ(game.engine().soundEffectsOn(), stored == 1);
    }
    EXPECT_TRUE(Game(GameSetup::InMemory(SR_SOURCE_DIR "/data")).engine().soundEffectsOn());  // a first run has sound
    ResetProcessState();
}

TEST_F(Controller, WithoutASoundManagerTheHornStaysSilent) {
    SceneObject& manager = SoundManager::_instance->sceneObject();
    game->engine().Destroy(manager);
    // The frame lets the destruction take effect. The log capture starts after it, so it holds
    // only what the horn press itself writes.
    Frames(1);
    LogCapture log;
    Press("GUI/HUD/InGamePanel/Horn");
    EXPECT_EQ(audio().CountPlays("sounds/horn.wav"), 0);
    EXPECT_TRUE(log.Contains("No sound manager"));
}

// The music source sits on its own object and has to remain reachable from the sound panel when
// the zone no longer exists.
TEST_F(Controller, TheMusicSwitchStillWorksOnceThePickUpZoneIsGone) {
    SceneObject* music = Find("Music");
    auto* source = music->FindComponent<AudioSource>();
    Frames(2);
    ASSERT_TRUE(source->isPlaying());
    game->engine().Destroy(*Find("Levels/Lev1/Points/PickUp"));  // boarding over: the zone removed itself
    Frames(1);
    game->prefs().SetInt("isAdsPlay", 1);
    Press("GUI/HUD/InGamePanel/Pause");
    Press("GUI/HUD/PausePanel/Box/Sound");
    Press("GUI/HUD/SoundPanel/Box/Music");
    EXPECT_EQ(game->prefs().GetInt("MON"), 0);
    // Switching the music off pauses the source and does not merely mute it. The switch also
    // returns to the pause menu, which is why the sound panel is opened again before its labels
    // are read.
    EXPECT_TRUE(source->paused());
    Press("GUI/HUD/PausePanel/Box/Sound");
    EXPECT_EQ(Find("GUI/HUD/SoundPanel/Box/Music/Label")->FindComponent<Text>()->text, "Music: off");
    EXPECT_EQ(Find("GUI/HUD/SoundPanel/Box/Effects/Label")->FindComponent<Text>()->text, "Sound: on");
    Press("GUI/HUD/SoundPanel/Box/Music");
    EXPECT_EQ(game->prefs().GetInt("MON"), 1);
    // The game is still paused at this point, yet the source is not: pausing the game silences it
    // through the volume, and only the music switch pauses the source.
    EXPECT_FALSE(source->paused());
}

TEST_F(Controller, NextAndMainMenuLeaveThroughTheLoaderBehindTheLoadingPanel) {
    // Each button leaves the scene, so the level is loaded and won anew for each. The capture is
    // made inside the loop as well, so a message from one button cannot satisfy the check for the
    // other.
    for (const char* button : {"Next", "MainMenu"}) {
        ASSERT_TRUE(game->LoadScene("1"));
        Frames(1);
        GUICOntroller::LevelComplete = true;
        Frames(62 + 7 * 60);  // the panel's buttons unlock after its ad step
        LogCapture log;
        Press(std::string(kComplete) + "/Box/" + button);
        EXPECT_TRUE(Shown("GUI/HUD/Loading"));
        // The win panel had set the volume to 0. Leaving has to restore it, or the next scene
        // would start silent.
        EXPECT_EQ(volume(), 1.0f);
        Frames(40);
        const std::string scene = std::string(button) == "Next" ? "levels" : "Main";
        // Until those scenes are in the data, the load fails and names the scene.
        if (game->scenes().BuildIndexOf(scene) < 0 || game->engine().activeScene().name() == "1") {
            EXPECT_TRUE(log.Contains("'" + scene + "'")) << scene;
            EXPECT_FALSE(Shown("GUI/HUD/Loading")) << "the player is left behind the loading panel";
        } else
            EXPECT_EQ(game->engine().activeScene().name(), scene);
    }
}

// Ads are online, allowed and loaded here, so the missing overlay shows that losing focus takes
// another path than the Pause button.
TEST_F(Controller, LosingTheFocusWhileDrivingPausesAtOnceWithoutAnAd) {
    Frames(240);
    game->input().LoseFocus();
    Frames(1);
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(volume(), 0.0f);
    Press("GUI/HUD/PausePanel/Box/Resume");

    // Our own interstitial taking the screen is no pause.
    ASSERT_NE(AdsController::_instance.get(), nullptr);
    AdsController::_instance->ShowInterstitial2();
    Frames(1);
    ASSERT_TRUE(game->ads().IsFullScreenAdOpen());
    // An ad on screen can itself take the focus from the game. The controller has to tell this
    // case apart, or every interstitial would end in the pause menu.
    game->input().LoseFocus();
    Frames(1);
    EXPECT_FALSE(Shown(kPause));
    EXPECT_TRUE(Shown(kInGame));
}

// One key does three things depending on what is open: driving leads to the pause menu, the sound
// panel back to the pause menu, and the pause menu to driving. Both key names, "escape" and "ac
// back", are accepted.
TEST_F(Controller, TheBackKeyPausesWhileDrivingResumesFromThePauseMenuAndLeavesTheSoundPanel) {
    game->prefs().SetInt("isAdsPlay", 1);
    game->input().PressKey("escape");
    Frames(1);
    EXPECT_TRUE(Shown(kPause));
    Press("GUI/HUD/PausePanel/Box/Sound");
    game->input().PressKey("escape");
    Frames(1);
    EXPECT_TRUE(Shown(kPause));
    EXPECT_FALSE(Shown(kSound));
    game->input().PressKey("ac back");
    Frames(1);
    ExpectDriving();
    EXPECT_EQ(timeScale(), 1.0f);
}

// The sound panel's Back button does what the back key does there: the pause menu again at once,
// with no ad even when ads are allowed, no switch toggled and nothing stored.
TEST_F(Controller, TheSoundPanelsBackButtonReturnsToThePauseMenuAsTheBackKeyDoes) {
    game->prefs().SetInt("isAdsPlay", 1);
    Press("GUI/HUD/InGamePanel/Pause");
    // Ads are off only while the menu is opened, to get there at once. They are allowed again
    // before the way back is tried, so an ad requested there would show up as the overlay.
    game->prefs().SetInt("isAdsPlay", 0);
    for (bool byKey : {false, true}) {
        Press("GUI/HUD/PausePanel/Box/Sound");
        const int music = game->prefs().GetInt("MON");
        // The sound setting is compared by whether the key exists, not by its value. Storing the
        // default would leave the value looking unchanged but would still be a write.
        const bool soundStored = game->prefs().HasKey("SON");
        if (byKey)
            game->input().PressKey("escape");
        else
            Press("GUI/HUD/SoundPanel/Box/Back");
        Frames(1);
        EXPECT_TRUE(Shown(kPause)) << byKey;
        EXPECT_FALSE(Shown(kSound)) << byKey;
        EXPECT_FALSE(OverlayShown()) << byKey;
        EXPECT_EQ(game->prefs().GetInt("MON"), music) << byKey;
        EXPECT_EQ(game->prefs().HasKey("SON"), soundStored) << byKey;
        EXPECT_TRUE(controller().musicFlag && controller().soundFlag) << byKey;
        EXPECT_EQ(timeScale(), 0.0f) << byKey;
    }
}

// The level-complete panel: the level's time, its two stars appearing one after another with a
// chime each, the best time, and "New best!" for a first win (the same run again beats nothing).
void Controller::ExpectTheResultShown(bool firstWin) {
    SCOPED_TRACE(firstWin ? "first win" : "second win");
    // The result is dereferenced on the next line. A failed assertion leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(LevelRecord::result);
    const LevelResult result = *LevelRecord::result;
    const std::string box = std::string(kComplete) + "/Box/";
    auto text = [&](const std::string& name) { return Find(box + name)->FindComponent<Text>()->text; };
    // A star counts as earned when its image shows the panel's own earned sprite, so the check
    // follows whatever sprite the scene assigns.
    auto earned = [&](int star) {
        auto* panel = Find(kComplete)->FindComponent<LevelResultPanel>();
        return Find(box + "Stars/Star" + std::to_string(star))->FindComponent<Image>()->sprite == panel->earned;
    };
    EXPECT_EQ(text("Time"), "Time " + LevelRecord::FormatTime(result.timeMs));
    EXPECT_EQ(text("Best"), "Best " + LevelRecord::FormatTime(result.bestMs));
    EXPECT_EQ(Find(box + "NewBest")->activeFlag(), firstWin);
    EXPECT_EQ(result.stars, 2);
    // The recorder keeps counting over both wins, so only the difference counts: the second win
    // starts from the first one's chimes and must add two.
    const int chimes = audio().CountPlays("sounds/star.wav");
    EXPECT_FALSE(earned(1));
    // This has to run right after the panel opens, before any star is lit. The first appears
    // within 28 frames and the second within 55; at 115 the third is still dark, because the run
    // earned two.
    Frames(28);
    EXPECT_TRUE(earned(1));
    EXPECT_FALSE(earned(2));
    Frames(27);
    EXPECT_TRUE(earned(2));
    Frames(60);
    EXPECT_FALSE(earned(3));
    EXPECT_EQ(audio().CountPlays("sounds/star.wav"), chimes + 2);
}

TEST_F(Controller, RestartPlaysTheSameLevelAgainAndWinsItInTheSameProcess) {
    for (int round = 0; round < 2; ++round) {
        Autopilot autopilot(game->engine(), game->input(), [](const std::string&) {});
        // The cap is 7200 frames, two minutes of game time. A run that neither wins nor loses by
        // then leaves the outcome at Running, and the assertion below reports it.
        for (int f = 0; f < 60 * 120 && autopilot.outcome() == Autopilot::Outcome::Running; ++f) Frames(1);
        ASSERT_EQ(autopilot.outcome(), Autopilot::Outcome::Won) << "round " << round;
        EXPECT_TRUE(Shown(kComplete));
        ExpectTheResultShown(round == 0);
        // The second win is the last thing to prove, so no restart follows. Its result is not a
        // new best because the first round's record is still stored.
        if (round == 1) break;
        Frames(7 * 60 + 5);  // the level-complete buttons unlock
        Press(std::string(kComplete) + "/Box/Restart");
        Frames(45);  // through the loader
        ExpectDriving();
        EXPECT_EQ(LevelsGUI::levelNumber, 1);
        EXPECT_TRUE(Find("Levels/Lev1")->activeFlag());
    }
}

}  // namespace
