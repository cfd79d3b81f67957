// Level 1 on the real data, driven through the player's controls.
#include "../support/GameFixture.h"
#include "app/Autopilot.h"
#include "flow/LevelsGUI.h"
#include "hud/GUICOntroller.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"

namespace {

struct WholeMission : GameFixture {
    WholeMission() {
        LevelsGUI::levelNumber = 1;
        EXPECT_TRUE(game.LoadScene("1"));
    }
    // Runs until `done` or the frame limit; false on the limit.
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(WholeMission, TheVanPicksUpDropsOffAndWinsLevelOne) {
    std::vector<std::string> stages;
    Autopilot autopilot(game.engine(), game.input(), [&](const std::string& line) { stages.push_back(line); });
    SceneObject* van = Find("Van");
    auto* body = van->FindComponent<PhysicsBody>();
    auto* car = van->FindComponent<CarController>();

    ASSERT_TRUE(RunUntil([&] { return body->kinematic(); }, 60 * 60)) << "never reached the pick-up zone";
    EXPECT_FALSE(Find("GUI/HUD/GamePlayButtons")->activeFlag());
    ASSERT_TRUE(RunUntil([] { return VanDetection::detected; }, 60));
    EXPECT_LT(car->speed, 2.0f);

    // Passengers walk in one waypoint after another and take their seats.
    int seated = 0;
    ASSERT_TRUE(RunUntil([&] {
        seated = 0;
        for (auto* seat : {"Van/Seats/Seat1", "Van/Seats/Seat2", "Van/Seats/Seat3"}) seated += Find(seat)->activeFlag();
        return PickUpCompleted::PickAll;
    }, 60 * 60)) << "boarding did not finish";
    EXPECT_EQ(seated, 3);
    ASSERT_TRUE(RunUntil([&] { return !body->kinematic(); }, 10)) << "the van was not released";
    EXPECT_TRUE(Find("GUI/HUD/GamePlayButtons")->activeFlag());
    EXPECT_TRUE(Find("Levels/Lev1/Points/Drop")->activeFlag());

    ASSERT_TRUE(RunUntil([] { return DropPointVan::vanDrop; }, 60 * 60)) << "never stopped at the drop point";
    EXPECT_EQ(game.prefs().GetInt("Level2"), 2);
    EXPECT_TRUE(Find("Van/Alighting/A0")->activeFlag());
    EXPECT_FALSE(Find("Van/Alighting/A1")->activeFlag());
    Frames(120);
    EXPECT_TRUE(Find("Van/Alighting/A1")->activeFlag());  // 2 s later

    ASSERT_TRUE(RunUntil([] { return GUICOntroller::LevelComplete; }, 60 * 20)) << "nobody stepped out";
    EXPECT_FALSE(Find("Van/Alighting/A0")->activeFlag());  // the first one out vanished
    Frames(60 * 10);
    // The second passenger reaches the end after the win and stays: the level is won once.
    EXPECT_TRUE(Find("Van/Alighting/A1")->activeFlag());
    EXPECT_FALSE(DropPassanger::flag);
    EXPECT_EQ(autopilot.outcome(), Autopilot::Outcome::Won);
    EXPECT_FALSE(GUICOntroller::GameOver);
    EXPECT_TRUE(stages.back().starts_with("Autopilot: the first passenger stepped out: level complete"));
}

TEST_F(WholeMission, DrivingIntoABarrierLosesTheLevel) {
    // Watching only: the test's own steering, set after each frame's start, wins over its own.
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    SceneObject* barrier = Find("Levels/Lev1/Obstacles/Barrier1");
    SceneObject* van = Find("Van");
    // Aim the van at the barrier and hold the throttle, steering toward it.
    ASSERT_TRUE(RunUntil([&] {
        Vec3 to = barrier->transform().position() - van->transform().position();
        Vec3 f = van->transform().forward();
        float cross = f.z * to.x - f.x * to.z;
        game.input().SetAxis("Horizontal", std::clamp(cross * 0.2f, -1.0f, 1.0f));
        game.input().SetAxis("Vertical", 1);
        return Find("GUI/HUD/GameOverPanel")->activeInTree();
    }, 60 * 60)) << "the van never hit the barrier";
    EXPECT_FALSE(Find("GUI/HUD/InGamePanel")->activeInTree());
    EXPECT_FALSE(Find("GUI/HUD/GamePlayButtons/DrivoPanel")->activeInTree());
    EXPECT_EQ(game.engine().masterVolume(), 0.0f);
    Frames(1);
    EXPECT_EQ(autopilot.outcome(), Autopilot::Outcome::Lost);  // read from the game-over panel
}

}  // namespace

namespace {

// Every level has a mission the autopilot can drive, and winning it unlocks the next level.
class EveryLevel : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, IsWonThroughThePlayersControlsAndUnlocksTheNext) {
    const int level = GetParam();
    LevelsGUI::levelNumber = level;
    ASSERT_TRUE(game.LoadScene("1"));
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    for (int frame = 0; frame < 60 * 180 && autopilot.outcome() == Autopilot::Outcome::Running; ++frame) Frames(1);
    ASSERT_EQ(autopilot.outcome(), Autopilot::Outcome::Won);
    const int next = level < 15 ? level + 1 : 15;
    EXPECT_EQ(game.prefs().GetInt("Level" + std::to_string(next)), next);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 16),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
