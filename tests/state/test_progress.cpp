/*
 * Checks the rules that tie level numbers to saved preferences: how a key is spelled, which level
 * a win unlocks, which keys count as progress and when a level is open. Most tests pass plain
 * values to static functions; the one on open levels needs the fixture, because it writes
 * preferences through the game first.
 */
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "state/Progress.h"

namespace {

TEST(Progress, LevelKeysAreLevelAndTheNumber) {
    EXPECT_EQ(Progress::LevelKey(1), "Level1");
    EXPECT_EQ(Progress::LevelKey(15), "Level15");
}

TEST(Progress, WinningALevelUnlocksTheNextAndFourteenAndFifteenUnlockFifteen) {
    // Starts below 1 and ends above 15, so -1, 0, 16 and 17 match neither condition and expect an
    // empty result.
    for (int level = -1; level <= 17; ++level) {
        std::optional<int> expected;
        if (level >= 1 && level <= 13) expected = level + 1;
        if (level == 14 || level == 15) expected = 15;
        EXPECT_EQ(Progress::LevelUnlockedBy(level), expected) << level;
    }
}

TEST(Progress, ProgressIsTheUnlocksBestTimesAndStarsNotTheSettings) {
    for (const char* key : {"Level2", "Level15", "Best1", "Best15", "Stars1", "Stars15"})
        EXPECT_TRUE(Progress::IsProgressKey(key)) << key;
    // "Level02" would parse to 2, so the spelling has to match exactly, not just the number.
    for (const char* key : {"Level1", "Level16", "Level0", "Best0", "Stars16", "level2", "Level02", "MON", "SON",
                            "isAdsPlay", ""})
        EXPECT_FALSE(Progress::IsProgressKey(key)) << key;
}

TEST_F(GameFixture, ALevelIsOpenOnlyWhenItsKeyHoldsItsOwnNumber) {
    EXPECT_TRUE(Progress::IsLevelOpen(1));  // always, even on a fresh install
    for (int k = 2; k <= 15; ++k) EXPECT_FALSE(Progress::IsLevelOpen(k)) << k;
    // 4 and later 6 lie on either side of 5, so a "at least" or "at most" comparison would fail
    // here.
    game.prefs().SetInt("Level5", 4);
    game.prefs().SetInt("Level6", 6);
    EXPECT_FALSE(Progress::IsLevelOpen(5));
    game.prefs().SetInt("Level5", 6);
    EXPECT_FALSE(Progress::IsLevelOpen(5));
    EXPECT_TRUE(Progress::IsLevelOpen(6));
    game.prefs().SetInt("Level16", 16);
    EXPECT_FALSE(Progress::IsLevelOpen(16));
    EXPECT_FALSE(Progress::IsLevelOpen(0));
}

TEST(ProcessState, ResetRestoresTheProcessStartValues) {
    LevelsGUI::levelNumber = 7;
    ResetProcessState();
    EXPECT_EQ(LevelsGUI::levelNumber, 0);
}

}  // namespace
