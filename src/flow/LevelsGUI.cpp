/*
 * Runs the level selection screen, from lock overlays to the scene change. Each button method
 * hands its fixed level and the number from the scene data to OpenLevel, which tests the lock,
 * stores levelNumber and starts loadLevel. That sequence shows the optional ad, then the loading
 * panel, then requests the driving scene. OnFrame meanwhile hides the locks of open levels.
 */
#include "flow/LevelsGUI.h"

#include "ads/AdsController.h"
#include "ads/LoadingOverlayGuard.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "state/Preferences.h"
#include "state/Progress.h"
#include "state/SceneRoster.h"

void LevelsGUI::Describe(TypeBuilder<LevelsGUI>& type) {
    type.Field("locks", &LevelsGUI::locks).Field("Loading", &LevelsGUI::Loading);
    // The order matters: entry level - 1 is bound to that level's operation name, so entry 0 is
    // "Level" and entry 14 "Level15". The table needs at least kLevelCount entries, or the loop
    // reads past its end.
    void (LevelsGUI::*buttons[])(int) = {&LevelsGUI::Level,   &LevelsGUI::Level2,  &LevelsGUI::Level3,
                                         &LevelsGUI::Level4,  &LevelsGUI::Level5,  &LevelsGUI::Level6,
                                         &LevelsGUI::Level7,  &LevelsGUI::Level8,  &LevelsGUI::Level9,
                                         &LevelsGUI::Level10, &LevelsGUI::Level11, &LevelsGUI::Level12,
                                         &LevelsGUI::Level13, &LevelsGUI::Level14, &LevelsGUI::Level15};
    for (int level = 1; level <= Progress::kLevelCount; ++level) {
        std::string name = level == 1 ? "Level" : "Level" + std::to_string(level);
        type.Operation(name, buttons[level - 1]).ArgumentRange(name, 1, Progress::kLevelCount);
    }
    type.Operation("BackBtn", &LevelsGUI::BackBtn);
}

void LevelsGUI::OnFirstFrame() {
    Preferences::SetInt(Progress::LevelKey(1), 1);
    if (Loading) Loading->SetActive(false);
}

void LevelsGUI::OnFrame() {
    if (Input::KeyPressed("escape")) SceneRoster::LoadDirect(SceneRoster::kMain);
    // Locks are only ever hidden here, so they must start out visible in the scene; a level that
    // opens while the screen is up loses its lock on the next frame.
    for (int level = 2; level <= Progress::kLevelCount; ++level)
        if (Progress::IsLevelOpen(level)) HideLock(level);
}

void LevelsGUI::HideLock(int level) {
    // Level 2 maps to entry 0 and level 15 to entry 13. A level below 2 would wrap to a huge index
    // and fail the size test.
    size_t entry = static_cast<size_t>(level - 2);
    if (entry < locks.size() && locks[entry]) locks[entry]->SetActive(false);
}

void LevelsGUI::OpenLevel(int level, int n) {
    if (level > 1) {
        if (!Progress::IsLevelOpen(level)) return;
        HideLock(level);
    }
    // Stored before the sequence starts, because the briefing on the loading panel reads it when
    // the panel appears.
    levelNumber = n;
    StartSequence(loadLevel());
}

Sequence LevelsGUI::loadLevel() {
    AdsController* ads = AdsController::Instance();
    if (ads && ads->IsInternetAvailable() && Preferences::GetInt(Progress::kAdsSwitchKey) == 0) {
        LoadingOverlayGuard overlay(*ads);
        // Both ad waits run on real time, so a time scale of 0 cannot hold them up; the wait after
        // the loading panel runs on game time and does depend on it.
        co_await WaitReal(2);
        ads->ShowInterstitial1();
        co_await WaitReal(2);
        overlay.Release();
    }
    if (Loading) Loading->SetActive(true);
    co_await WaitGame(1);
    SceneRoster::LoadThroughLoader(SceneRoster::kDriving);
}

void LevelsGUI::BackBtn() { SceneRoster::LoadDirect(SceneRoster::kMainBuildIndex); }

void LevelsGUI::Level(int n) { OpenLevel(1, n); }
void LevelsGUI::Level2(int n) { OpenLevel(2, n); }
void LevelsGUI::Level3(int n) { OpenLevel(3, n); }
void LevelsGUI::Level4(int n) { OpenLevel(4, n); }
void LevelsGUI::Level5(int n) { OpenLevel(5, n); }
void LevelsGUI::Level6(int n) { OpenLevel(6, n); }
void LevelsGUI::Level7(int n) { OpenLevel(7, n); }
void LevelsGUI::Level8(int n) { OpenLevel(8, n); }
void LevelsGUI::Level9(int n) { OpenLevel(9, n); }
void LevelsGUI::Level10(int n) { OpenLevel(10, n); }
void LevelsGUI::Level11(int n) { OpenLevel(11, n); }
void LevelsGUI::Level12(int n) { OpenLevel(12, n); }
void LevelsGUI::Level13(int n) { OpenLevel(13, n); }
void LevelsGUI::Level14(int n) { OpenLevel(14, n); }
void LevelsGUI::Level15(int n) { OpenLevel(15, n); }
