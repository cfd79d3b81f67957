/*
 * Loads the driving scene with each level number from 0 to 16 and checks the state it settles in:
 * the active level group, the start clip played and the van's place. The expected results come
 * from one table, which drives a parameterized test. The level number is a static that the scene
 * set-up reads, so it has to be set before the scene is loaded. A separate test reloads the
 * running scene and expects the same set-up again.
 */
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "flow/LevelManager.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"

namespace {

// The clips repeat in fours up to level 14: level 7 gives (7 - 1) % 4 + 1 = 3, hence start3. Level
// 15 has a start point but no clip, and 0 and 16 have neither.
struct Row {
    int level;
    const char* clip;        // nullptr: no clip plays
    const char* startPoint;  // nullptr: the van stays where the scene put it
};

// Every level the selection screen can store, and the out-of-range ones around them.
const Row kRows[] = {
    {0, nullptr, nullptr},
    {1, "sounds/start1.wav", nullptr},
    {2, "sounds/start2.wav", nullptr},
    {3, "sounds/start3.wav", nullptr},
    {4, "sounds/start4.wav", "startPoint1"},
    {5, "sounds/start1.wav", "startPoint2"},
    {6, "sounds/start2.wav", "startPoint3"},
    {7, "sounds/start3.wav", "startPoint3"},
    {8, "sounds/start4.wav", "startPoint3"},
    {9, "sounds/start1.wav", "startPoint4"},
    {10, "sounds/start2.wav", "startPoint5"},
    {11, "sounds/start3.wav", nullptr},
    {12, "sounds/start4.wav", nullptr},
    {13, "sounds/start1.wav", "startPoint3"},
    {14, "sounds/start2.wav", "startPoint3"},
    {15, nullptr, "startPoint4"},
    {16, nullptr, nullptr},
};

// The van has settled on its suspension for a physics step or two since it was placed.
void ExpectPlacedAt(SceneObject& van, Vec3 position, Quat rotation) {
    EXPECT_LT(Distance(van.transform().position(), position), 0.05f);
    EXPECT_LT(Angle(van.transform().rotation(), rotation), 1.0f);
}

class LevelSetUp : public GameFixture, public ::testing::WithParamInterface<Row> {};

TEST_P(LevelSetUp, ShowsOnlyTheSelectedGroupPlaysItsClipAndPlacesTheVan) {
    const Row row = GetParam();
    LevelsGUI::levelNumber = row.level;
    ASSERT_TRUE(game.LoadScene("1"));
    SceneObject* van = Find("Van");
    // Read before the first frame, while the van is still where the scene put it; rows without a
    // start point are compared with this pose.
    const Vec3 scenePosition = van->transform().position();
    const Quat sceneRotation = van->transform().rotation();
    // Lowered on purpose, so that the 1.0 expected below shows that the set-up raised it.
    game.engine().SetMasterVolume(0.2f);
    Frames(2);

    // For levels 0 and 16 no k matches, so all fifteen groups must be inactive.
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(Find("Levels/Lev" + std::to_string(k))->activeFlag(), k == row.level) << "Lev" << k;

    auto* manager = Find("LevelManager")->FindComponent<LevelManager>();
    EXPECT_EQ(manager->player.get(), van);
    EXPECT_EQ(game.prefs().GetInt("Level1"), 1);
    EXPECT_EQ(game.engine().masterVolume(), 1.0f);

    int plays = 0;  // of start clips: the level's music may start too
    for (auto& e : audio().events()) plays += e.action == "play" && e.clip.starts_with("sounds/start");
    if (row.clip) {
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(audio().CountPlays(row.clip), 1);
        EXPECT_EQ(Find("LevelManager")->FindComponent<AudioSource>()->clip->path, row.clip);
    } else {
        EXPECT_EQ(plays, 0);
    }

    if (row.startPoint) {
        SceneObject* point = Find(std::string("Levels/StartPoints/") + row.startPoint);
        ExpectPlacedAt(*van, point->transform().position(), point->transform().rotation());
    } else {
        ExpectPlacedAt(*van, scenePosition, sceneRotation);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelSetUp, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(GameFixture, RestartingTheDrivingSceneRepeatsTheSameSetUp) {
    LevelsGUI::levelNumber = 9;
    ASSERT_TRUE(game.LoadScene("1"));
    Frames(2);
    // Moves the van off its start point, so that only a repeated set-up can bring it back.
    Find("Van")->transform().SetPosition({0, 0, 0});
    game.engine().RequestLoad("1");
    Frames(3);
    EXPECT_EQ(LevelsGUI::levelNumber, 9);
    EXPECT_TRUE(Find("Levels/Lev9")->activeFlag());
    ExpectPlacedAt(*Find("Van"), Find("Levels/StartPoints/startPoint4")->transform().position(),
                   Find("Levels/StartPoints/startPoint4")->transform().rotation());
    // The recording spans both loads, one play for each.
    EXPECT_EQ(audio().CountPlays("sounds/start1.wav"), 2);
}

}  // namespace
