// The level selection screen on the real data: locks from the unlock values, a level press
// through the ad step and the loading panel into the driving scene, the way back, and the
// quick-play image.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "ads/AdsController.h"
#include "flow/LevelGoal.h"
#include "flow/LevelProgress.h"
#include "flow/LevelScreenImage.h"
#include "flow/LevelsGUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

class LevelSelection : public GameFixture {
protected:
    void Open() {
        ASSERT_TRUE(game.LoadScene("levels"));
        Frames(1);
    }
    void Press(const std::string& path) {
        SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->FindComponent<Button>()->Click();
    }
    bool LockShown(int level) { return Find("Canvas/Levels/Level" + std::to_string(level) + "/Lock")->activeFlag(); }
    SceneObject& Overlay() { return *AdsController::_instance->_LoadingScreen; }
    // Frames until the driving scene is active, at most `limit`.
    int FramesUntilDriving(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (game.engine().activeScene().name() == "1") return i;
        }
        return -1;
    }
};

TEST_F(LevelSelection, LocksFollowTheUnlockValuesEachLevelOnItsOwn) {
    game.prefs().SetInt("Level9", 9);  // written out of order: level 8 stays locked
    game.prefs().SetInt("Level5", 4);  // not its own number: locked
    game.prefs().SetInt("Level15", 15);
    Open();
    for (int k = 2; k <= 15; ++k) EXPECT_EQ(LockShown(k), k != 9 && k != 15) << k;
    EXPECT_EQ(game.prefs().GetInt("Level1"), 1);
    EXPECT_FALSE(Find("Canvas/Loading")->activeFlag());

    Press("Canvas/Levels/Level8");  // locked: nothing at all
    Frames(120);
    EXPECT_EQ(LevelsGUI::levelNumber, 0);
    EXPECT_FALSE(Find("Canvas/Loading")->activeFlag());
    EXPECT_EQ(game.engine().activeScene().name(), "levels");
}

// Each open tile shows what the store holds of its best run; the main menu adds up the stars;
// the loading panel says the chosen level's goal from the level data.
TEST_F(LevelSelection, TilesShowTheStoredStarsAndBestTimesAndTheLoadingPanelTheGoal) {
    for (int k = 2; k <= 4; ++k) game.prefs().SetInt("Level" + std::to_string(k), k);
    const struct {
        int level, stars, bestMs;
    } stored[] = {{1, 3, 24100}, {2, 1, 61250}, {3, 9, 52000}, {5, 2, 40000}};  // 9: read as 3; 5: locked
    for (const auto& s : stored) {
        game.prefs().SetInt("Stars" + std::to_string(s.level), s.stars);
        game.prefs().SetInt("Best" + std::to_string(s.level), s.bestMs);
    }
    ASSERT_TRUE(game.LoadScene("Main"));
    Frames(1);
    EXPECT_EQ(Find("Canvas/MainPanel/Stars")->FindComponent<Text>()->text, "Stars 9 / 45");  // 3 + 1 + 3 + 2
    Open();
    auto tile = [&](int level, const char* part) {
        return Find("Canvas/Levels/Level" + std::to_string(level) + "/Progress" + part);
    };
    const struct {
        int level;
        int earned;  // -1: no progress shown (locked)
        const char* best;
    } expected[] = {{1, 3, "24.10 s"}, {2, 1, "61.25 s"}, {3, 3, "52.00 s"}, {4, 0, ""}, {5, -1, ""}};
    auto* earned = Find("Canvas/Levels/Level1/Progress")->FindComponent<LevelProgress>()->earned.get();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.level);
        ASSERT_EQ(tile(e.level, "")->activeInTree(), e.earned >= 0);
        if (e.earned < 0) continue;
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(tile(e.level, ("/Star" + std::to_string(star)).c_str())->FindComponent<Image>()->sprite.get() == earned,
                      star <= e.earned) << "star " << star;
        EXPECT_EQ(tile(e.level, "/Best")->FindComponent<Text>()->text, e.best);
    }

    game.prefs().SetInt("isAdsPlay", 1);
    Press("Canvas/Levels/Level3");
    ASSERT_TRUE(Find("Canvas/Loading")->activeFlag());
    EXPECT_EQ(Find("Canvas/Loading/Goal")->FindComponent<Text>()->text,
              "Level 3: " + Find("LevelGoals/Level3")->FindComponent<LevelGoal>()->goal);
    EXPECT_TRUE(Find("Canvas/Loading/Goal")->FindComponent<Text>()->text.starts_with("Level 3: pick up 2 passengers"));
}

TEST_F(LevelSelection, AnOpenLevelShowsTheAdStepThenTheLoadingPanelThenDrivesThatLevel) {
    game.prefs().SetInt("Level7", 7);
    Open();
    Press("Canvas/Levels/Level7");
    EXPECT_EQ(LevelsGUI::levelNumber, 7);
    EXPECT_TRUE(Overlay().activeFlag());
    Frames(239);  // 4 s of real time behind the overlay
    EXPECT_FALSE(Find("Canvas/Loading")->activeFlag());
    Frames(2);
    EXPECT_FALSE(Overlay().activeFlag());
    EXPECT_TRUE(Find("Canvas/Loading")->activeFlag());
    ASSERT_GT(FramesUntilDriving(120), 55);  // 1 s of game time, then the loader
    Frames(2);
    EXPECT_TRUE(Find("Levels/Lev7")->activeFlag());
    EXPECT_FALSE(Find("Levels/Lev1")->activeFlag());
}

TEST_F(LevelSelection, WithAdsSwitchedOffOnlyTheLoadingPanelShows) {
    Open();
    Frames(1);  // the ads controller's first frame has created the switch
    game.prefs().SetInt("isAdsPlay", 1);
    Press("Canvas/Levels/Level1");
    EXPECT_FALSE(Overlay().activeFlag());
    EXPECT_TRUE(Find("Canvas/Loading")->activeFlag());
    int frames = FramesUntilDriving(120);
    EXPECT_GT(frames, 55);
    EXPECT_LT(frames, 100);
}

TEST_F(LevelSelection, LeavingDuringTheAdStepSwitchesTheOverlayOff) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Open();
        Press("Canvas/Levels/Level1");
        Frames(30);
        ASSERT_TRUE(Overlay().activeFlag());
        if (byKey) game.input().PressKey("escape");
        else Press("Canvas/Back");
        Frames(2);
        EXPECT_EQ(game.engine().activeScene().name(), "Main");
        EXPECT_FALSE(Overlay().activeFlag());
        Frames(300);
        EXPECT_EQ(game.engine().activeScene().name(), "Main");
    }
}

TEST_F(LevelSelection, TheQuickPlayImageDrainsAndRefillsAndItsJumpOpensLevelOneWhenNoneWasChosen) {
    Open();
    auto& quick = *Find("Canvas/QuickPlay")->FindComponent<LevelScreenImage>();
    Image& ring = *quick.img;
    Frames(60 * 6);
    EXPECT_NEAR(ring.fillAmount, 1 - 0.08f * 6, 0.01f);
    Frames(60 * 7);  // empty after 12.5 s: the sweep turns
    EXPECT_TRUE(quick.decrement);
    EXPECT_FALSE(ring.fillClockwise);
    Frames(60 * 13);
    EXPECT_FALSE(quick.decrement);
    EXPECT_TRUE(ring.fillClockwise);

    Press("Canvas/QuickPlay");
    Frames(1);
    EXPECT_EQ(game.engine().activeScene().name(), "1");
    EXPECT_EQ(LevelsGUI::levelNumber, 1);
    Frames(1);
    EXPECT_TRUE(Find("Levels/Lev1")->activeFlag());
}

}  // namespace
