// Level 1 on the real data, driven through the player's controls.
#include <algorithm>
#include <cmath>
#include <functional>

#include "../support/GameFixture.h"
#include "app/Autopilot.h"
#include "flow/LevelsGUI.h"
#include "hud/GUICOntroller.h"
#include "mission/ObjectiveLine.h"
#include "mission/DropPassanger.h"
#include "mission/GuidancePointer.h"
#include "mission/MinimapRoute.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/PessangerAI.h"
#include "mission/VanDetection.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"
#include "state/LevelRecord.h"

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
    EXPECT_EQ(audio().CountPlays("sounds/door.wav"), 0);
    ASSERT_TRUE(RunUntil([] { return VanDetection::detected; }, 60));
    EXPECT_LT(car->speed, 2.0f);
    Frames(1);
    EXPECT_EQ(audio().CountPlays("sounds/door.wav"), 1) << "the door as boarding starts";

    // Passengers walk in one waypoint after another and take their seats.
    int seated = 0;
    ASSERT_TRUE(RunUntil([&] {
        seated = 0;
        for (auto* seat : {"Van/Seats/Seat1", "Van/Seats/Seat2", "Van/Seats/Seat3"}) seated += Find(seat)->activeFlag();
        return PickUpCompleted::PickAll;
    }, 60 * 60)) << "boarding did not finish";
    EXPECT_EQ(seated, 3);
    Frames(1);
    EXPECT_EQ(audio().CountPlays("sounds/door.wav"), 2) << "the door once all are aboard";
    ASSERT_TRUE(RunUntil([&] { return !body->kinematic(); }, 10)) << "the van was not released";
    EXPECT_TRUE(Find("GUI/HUD/GamePlayButtons")->activeFlag());
    EXPECT_TRUE(Find("Levels/Lev1/Points/Drop")->activeFlag());

    ASSERT_TRUE(RunUntil([] { return DropPointVan::vanDrop; }, 60 * 60)) << "never stopped at the drop point";
    EXPECT_EQ(game.prefs().GetInt("Level2"), 2);
    Frames(1);
    EXPECT_EQ(audio().CountPlays("sounds/door.wav"), 3) << "the door as they step out";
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

// What the objective line says through level 1, stage by stage, with the distance going down on
// the way to each stop, the pointer and the minimap's route shown while driving to a stop;
// then the level's time and stars beside the unlock.
TEST_F(WholeMission, TheObjectiveLinePointerAndMapRouteFollowTheLevelAndTheWinKeepsItsTimeAndStars) {
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    std::vector<std::string> stages;
    std::vector<float> toPickUp;
    auto* pointer = Find("GuidancePointer")->FindComponent<GuidancePointer>();
    auto* route = game.engine().FindFirstOfType<MinimapRoute>();
    ASSERT_NE(route, nullptr);
    SceneObject* van = Find("Van");
    float lastYaw = 0, largestTurn = 0;
    bool lastShown = false;
    ASSERT_TRUE(RunUntil([&] {
        const ObjectiveLine* line = ObjectiveLine::_instance;
        if (!line) return false;
        std::string text = line->text();
        if (text.empty() && stages.empty()) return false;  // before the level's first frame
        // The pointer and the route on the minimap are there exactly while there is a stop to drive
        // to: not while the pick-up or the drop holds the van.
        const bool held = van->FindComponent<PhysicsBody>()->kinematic() || VanDetection::detected;
        const bool driving = !DropPointVan::vanDrop && (PickUpCompleted::PickAll || !held);
        EXPECT_EQ(pointer->arrow->activeFlag(), driving) << text;
        if (route->sceneObject().activeInTree()) {
            EXPECT_EQ(route->pointCount() >= 2, driving) << text;
        }
        if (driving && lastShown)
            largestTurn = std::max(largestTurn, std::abs(std::remainder(pointer->yaw() - lastYaw, 360.0f)));
        lastYaw = pointer->yaw();
        lastShown = driving;
        if (text.starts_with("Drive to the pick-up stop") && line->distance()) toPickUp.push_back(*line->distance());
        if (auto colon = text.find(':'); colon != std::string::npos) text.resize(colon);
        if (stages.empty() || stages.back() != text) stages.push_back(text);
        return autopilot.outcome() != Autopilot::Outcome::Running;
    }, 60 * 120));
    const std::vector<std::string> expected = {"Drive to the pick-up stop", "Passengers boarding 0/3",
                                               "Passengers boarding 1/3", "Passengers boarding 2/3",
                                               "Drive to the drop-off stop", "Passengers getting off"};
    EXPECT_EQ(stages, expected);
    EXPECT_LT(largestTurn, 15) << "the pointer turns smoothly, a few degrees a frame";
    ASSERT_GT(toPickUp.size(), 10u);
    EXPECT_NEAR(toPickUp.front(), 70, 8);  // level 1's route to its pick-up
    EXPECT_LT(toPickUp.back(), 10);  // held as it drives onto the pad
    ASSERT_TRUE(LevelRecord::result);
    EXPECT_EQ(game.prefs().GetInt("Level2"), 2);
    EXPECT_EQ(game.prefs().GetInt("Best1"), LevelRecord::result->timeMs);
    EXPECT_EQ(game.prefs().GetInt("Stars1"), 2);  // the autopilot's careful run
}

// The van's side door opens on its right (+x): 1.1 m wide about z = 0, floor 0.48 m, step 0.26 m.
// Walkers keep to it: beside the van they are on the ground, and where they are level with the
// van's side they are in the doorway, never in the wall.
TEST_F(WholeMission, PassengersWalkInThroughTheSideDoorAndOutAgain) {
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    SceneObject* van = Find("Van");
    constexpr float kSide = 1.0f, kLength = 2.5f, kDoorHalfWidth = 0.55f, kWalkerHalfWidth = 0.26f;
    int boardingFrames = 0, alightingFrames = 0;
    auto check = [&] {
        game.engine().activeScene().ForEachObject([&](SceneObject& walker) {
            bool boarding = walker.FindComponent<PessangerAI>() != nullptr;
            bool alighting = walker.FindComponent<DropPassanger>() != nullptr;
            if (!walker.activeInTree() || (!boarding && !alighting)) return;
            if (boarding && !VanDetection::detected) {
                EXPECT_NEAR(walker.transform().position().y, 0.03f, 0.01f) << walker.Path() << " waits on the pavement";
                return;
            }
            if (alighting && !DropPointVan::vanDrop) return;
            (boarding ? boardingFrames : alightingFrames)++;
            Vec3 at = van->transform().WorldToLocalPoint(walker.transform().position());
            EXPECT_GE(at.y, 0.0f) << walker.Path() << " sinks into the ground";
            EXPECT_LE(at.y, 0.5f) << walker.Path() << " walks above the van's floor";
            bool levelWithTheSide = std::abs(at.z) < kLength && at.x < kSide + kWalkerHalfWidth;
            if (levelWithTheSide) {
                EXPECT_GT(at.x, 0.0f) << walker.Path() << " goes further in than the doorway";
                EXPECT_LT(std::abs(at.z), kDoorHalfWidth - kWalkerHalfWidth) << walker.Path() << " at " << at.x << ", "
                                                                              << at.z << " walks through the wall";
            }
        });
    };
    ASSERT_TRUE(RunUntil([&] {
        check();
        return GUICOntroller::LevelComplete;
    }, 60 * 180)) << "nobody stepped out";
    EXPECT_GT(boardingFrames, 60);
    EXPECT_GT(alightingFrames, 60);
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

TEST_F(WholeMission, AWinHoldsOverACrashInTheSameFrame) {
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    ASSERT_TRUE(RunUntil([] { return GUICOntroller::LevelComplete; }, 60 * 180)) << "nobody stepped out";
    GUICOntroller::GameOver = true;  // the van hits something as the first passenger steps out
    ASSERT_TRUE(RunUntil([&] { return autopilot.outcome() != Autopilot::Outcome::Running; }, 60 * 10));
    EXPECT_EQ(autopilot.outcome(), Autopilot::Outcome::Won);
    Frames(60);
    EXPECT_TRUE(Find("GUI/HUD/LevelCompletePanel")->activeInTree());
    EXPECT_FALSE(Find("GUI/HUD/GameOverPanel")->activeInTree());
    EXPECT_EQ(game.prefs().GetInt("Level2"), 2);
}

}  // namespace

namespace {

// Every level has a mission the autopilot can drive, and winning it unlocks the next level.
// While the side camera shows the pick-up or the drop, no walker comes near its lens: each is
// taken as a capsule from its feet to a head height, kept kCameraClearance away.
class EveryLevel : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    static constexpr float kWalkerRadius = 0.3f, kWalkerHeight = 1.8f, kCameraClearance = 0.5f;

    // The closest any active walker's capsule comes to the side camera while it is the view.
    void FollowWalkersPastTheSideCamera(SceneObject& sideCamera, float& closest, int& framesWatched) {
        auto* camera = sideCamera.FindComponent<Camera>();
        if (!camera || !camera->enabled()) return;
        ++framesWatched;
        const Vec3 lens = sideCamera.transform().position();
        game.engine().activeScene().ForEachObject([&](SceneObject& walker) {
            if (!walker.activeInTree() || (!walker.FindComponent<PessangerAI>() && !walker.FindComponent<DropPassanger>()))
                return;
            const Vec3 feet = walker.transform().position();
            const float y = std::clamp(lens.y, feet.y + kWalkerRadius, feet.y + kWalkerHeight - kWalkerRadius);
            closest = std::min(closest, Distance(lens, Vec3{feet.x, y, feet.z}) - kWalkerRadius);
        });
    }
};

TEST_P(EveryLevel, IsWonThroughThePlayersControlsAndUnlocksTheNext) {
    const int level = GetParam();
    LevelsGUI::levelNumber = level;
    ASSERT_TRUE(game.LoadScene("1"));
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    SceneObject* sideCamera = game.engine().FindByTag("sidecam");
    ASSERT_NE(sideCamera, nullptr);
    float closest = 1e9f;
    int framesWatched = 0;
    for (int frame = 0; frame < 60 * 180 && autopilot.outcome() == Autopilot::Outcome::Running; ++frame) {
        Frames(1);
        FollowWalkersPastTheSideCamera(*sideCamera, closest, framesWatched);
    }
    ASSERT_EQ(autopilot.outcome(), Autopilot::Outcome::Won);
    EXPECT_GT(framesWatched, 60) << "the side camera showed the pick-up and the drop";
    EXPECT_GE(closest, kCameraClearance) << "a walker passes the side camera's lens";
    const int next = level < 15 ? level + 1 : 15;
    EXPECT_EQ(game.prefs().GetInt("Level" + std::to_string(next)), next);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, 16),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

namespace {

// One process plays on as a player would: level 1 won, then level 2, then level 1 again restarted
// from the pause menu while its passengers board. Nothing is reset by hand between them: each
// level's components must clear the pick-up, drop-off and alighting flags themselves.
struct OneRun : GameFixture {
    Autopilot::Outcome Play(std::vector<std::string>& stages, const std::function<bool()>& stopWhen = {}) {
        Autopilot autopilot(game.engine(), game.input(), [&](const std::string& line) { stages.push_back(line); });
        for (int frame = 0; frame < 60 * 180 && autopilot.outcome() == Autopilot::Outcome::Running; ++frame) {
            if (stopWhen && stopWhen()) break;
            Frames(1);
        }
        return autopilot.outcome();
    }
    // After the level's first frame: the pick-up flags of the last level are gone and nobody walks.
    // (The drop-off and alighting flags are cleared as the drop point and the alighting passengers
    // come into play, later; the level is only won if they were.)
    void ExpectAFreshPickUp() {
        Frames(1);
        EXPECT_FALSE(VanDetection::detected);
        EXPECT_FALSE(PickUpCompleted::PickAll);
        EXPECT_EQ(WalkingPassengers(), 0);
    }
    int WalkingPassengers() {
        int walking = 0;
        game.engine().activeScene().ForEachObject([&](SceneObject& o) {
            auto* animator = o.FindComponent<Animator>();
            walking += o.activeInTree() && o.FindComponent<PessangerAI>() && animator && animator->Flag("walk");
        });
        return walking;
    }
    static bool Reported(const std::vector<std::string>& stages, const std::string& stage) {
        return std::any_of(stages.begin(), stages.end(), [&](const std::string& s) { return s.find(stage) != std::string::npos; });
    }
};

TEST_F(OneRun, WinsLevelOneThenPlaysLevelTwoAndRestartsLevelOneWithoutAnyResetByHand) {
    std::vector<std::string> stages;
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    ASSERT_EQ(Play(stages), Autopilot::Outcome::Won);
    Frames(60 * 3);  // the level-complete panel comes up

    SCOPED_TRACE("level 2, chosen as a level button chooses it");
    LevelsGUI::levelNumber = 2;
    ASSERT_TRUE(game.LoadScene("1"));
    ExpectAFreshPickUp();
    stages.clear();
    ASSERT_EQ(Play(stages), Autopilot::Outcome::Won);
    EXPECT_TRUE(Reported(stages, "passengers are boarding")) << "won without picking anybody up";
    EXPECT_TRUE(Reported(stages, "stopped at the drop point"));
    EXPECT_EQ(game.prefs().GetInt("Level3"), 3);

    SCOPED_TRACE("level 1 again, restarted while its passengers board");
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    stages.clear();
    ASSERT_EQ(Play(stages, [&] { return VanDetection::detected && WalkingPassengers() > 0; }), Autopilot::Outcome::Running)
        << "the passengers never started to board";
    const Scene* boarding = &game.engine().activeScene();
    auto* hud = game.engine().FindFirstOfType<GUICOntroller>();
    ASSERT_NE(hud, nullptr);
    hud->Restart();
    for (int frame = 0; frame < 60 * 10 && &game.engine().activeScene() == boarding; ++frame) Frames(1);
    ASSERT_NE(&game.engine().activeScene(), boarding) << "the restart never loaded the level";
    ExpectAFreshPickUp();
    stages.clear();
    Play(stages, [] { return PickUpCompleted::PickAll; });
    EXPECT_TRUE(Reported(stages, "passengers are boarding"));
    EXPECT_TRUE(PickUpCompleted::PickAll) << "the passengers of the restarted level never all boarded";
}

}  // namespace
