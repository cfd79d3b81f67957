/*
 * Exercises delayed scene changes: each test loads scene "1", asks SceneRoster::LoadThroughLoader
 * for a scene, then runs frames while the SceneLoader object waits. The shared beforeSwitch hook
 * and a Ref to an object of the old scene reveal whether and when the switch happens. Requests
 * that cannot be met are checked through the log.
 */
#include <gtest/gtest.h>

#include "../../support/GameFixture.h"
#include "platform/core/Log.h"
#include "platform/loader/SceneLoader.h"
#include "state/SceneRoster.h"

namespace {

TEST_F(GameFixture, ALoaderLoadRunsTheHookJustBeforeTheSwitch) {
    ASSERT_TRUE(game.LoadScene("1"));
    Frames(1);
    // The request reloads the same scene, so its name cannot show that a switch took place; this
    // Ref turning false when the old Van goes away can.
    Ref<SceneObject> oldVan(Find("Van"));
    std::vector<std::string> seen;
    SceneLoader::beforeSwitch = [&] { seen.push_back(oldVan ? "old scene still there" : "already switched"); };
    SceneRoster::LoadThroughLoader("1");
    Frames(29);  // the loader waits half a second of real time
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(oldVan);
    // 29 frames fall short of the wait and 31 pass it, so the switch must land on one of these
    // two.
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"old scene still there"}));
    EXPECT_FALSE(oldVan);
    EXPECT_EQ(game.engine().activeScene().name(), "1");
}

TEST_F(GameFixture, ALoaderLoadKeepsWaitingInRealTimeWhileTheGameIsPaused) {
    ASSERT_TRUE(game.LoadScene("1"));
    Ref<SceneObject> oldVan(Find("Van"));
    // With game time stopped, a wait counted in scaled time would not end within the 40 frames
    // below.
    game.engine().SetTimeScale(0);
    // An entry for a scene the build does not have: the load fails, logged.
    Find("SceneLoader")->FindComponent<SceneLoader>()->scenes.push_back("Nowhere");
    SceneRoster::LoadThroughLoader("Nowhere");
    LogCapture log;
    Frames(40);
    EXPECT_TRUE(log.Contains("Cannot load scene 'Nowhere'", LogLevel::Error));
    EXPECT_TRUE(oldVan);
    // The failed load does not block the loader: the level selection still opens, while paused.
    SceneRoster::LoadThroughLoader("levels");
    Frames(40);
    EXPECT_FALSE(oldVan);
    EXPECT_EQ(game.engine().activeScene().name(), "levels");
}

TEST_F(GameFixture, WithoutALoaderObjectALoaderLoadWarnsAndDoesNothing) {
    ASSERT_TRUE(game.LoadScene("1"));
    game.engine().Destroy(*Find("SceneLoader"));
    Frames(1);
    LogCapture log;
    bool hookRan = false;
    SceneLoader::beforeSwitch = [&] { hookRan = true; };
    SceneRoster::LoadThroughLoader("levels");
    // About twice the loader's wait, so a load that was merely delayed would show up.
    Frames(60);
    EXPECT_TRUE(log.Contains("No scene loader in this scene: cannot load 'levels'", LogLevel::Warning));
    EXPECT_FALSE(hookRan);
    EXPECT_FALSE(game.engine().loadRequested());
}

TEST_F(GameFixture, ALoaderRefusesScenesItHasNoEntryFor) {
    ASSERT_TRUE(game.LoadScene("1"));
    LogCapture log;
    SceneRoster::LoadThroughLoader("scene2");
    Frames(60);
    EXPECT_TRUE(log.Contains("The scene loader has no entry for 'scene2'", LogLevel::Warning));
}

}  // namespace
