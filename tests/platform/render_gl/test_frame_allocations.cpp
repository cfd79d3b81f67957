// A steady frame of the driving scene gathers what it draws without allocating.
#include "../../support/GameFixture.h"

#include "AllocationCounter.h"
#include "flow/LevelsGUI.h"
#include "platform/os/HeadlessOs.h"
#include "platform/render/gl/RenderList.h"

namespace {

struct DrivingScene : GameFixture {
    DrivingScene() {
        LevelsGUI::levelNumber = 1;
        EXPECT_TRUE(game.LoadScene("1"));
        Frames(2);
    }
};

TEST_F(DrivingScene, GatheringTheFrameAllocatesNothingOnceWarm) {
    RenderList list;
    list.Collect(game.engine(), 1.6f);
    ASSERT_GT(list.items().size(), 5u);
    ASSERT_NE(list.camera(), nullptr);

    AllocationCounter allocations;
    for (int frame = 0; frame < 3; ++frame) list.Collect(game.engine(), 1.6f);
    EXPECT_EQ(allocations.count(), 0);
}

// Offline, so no ad arrives in the frames counted: what is left is the game's own frame.
TEST(SteadyDrivingFrame, WithTheHudChaseCameraAndEngineSoundAllocatesNothing) {
    ResetProcessState();
    GameSetup setup = GameSetup::InMemory(SR_SOURCE_DIR "/data");
    SimulatedDevice offline;
    offline.network = NetworkReachability::NotReachable;
    setup.os = std::make_unique<HeadlessOs>(offline);
    Game game(std::move(setup));
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    game.input().SetAxis("Vertical", 1);  // the van drives: camera, engine sound and HUD all at work
    game.RunFrames(120, 1 / 60.0f);
    {
        AllocationCounter allocations;
        game.RunFrames(30, 1 / 60.0f);
        EXPECT_EQ(allocations.count(), 0);
    }
    game.engine().UnloadAll();
    ResetProcessState();
}

}  // namespace
