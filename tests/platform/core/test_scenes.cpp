/*
 * Checks scene loading, switching and spawning against a scene source that builds its scenes in
 * code instead of reading files. The fixture hands this source to the engine; the tests load a
 * first scene with LoadSceneNow, request later ones through SceneSwitcher, and run a frame to let
 * the request take effect. The shared journal then shows which components were created, kept or
 * destroyed, and LogCapture shows how failures were reported.
 */
#include <gtest/gtest.h>

#include <map>

#include "Recorder.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSwitcher.h"

namespace {

// Scenes built in code: each has one root named after the scene carrying a Recorder.
class CodeScenes : public SceneSource {
public:
    explicit CodeScenes(Journal& journal) : journal_(journal) {}
    // The position is the build index: "Start" is 0, "Main" is 1 and "levels" is 2. Reordering the
    // list breaks the tests that switch by number.
    std::vector<std::string> roster{"Start", "Main", "levels"};
    int BuildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < roster.size(); ++i)
            if (roster[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameAtBuildIndex(int index) const override {
        // An index outside the roster, negative ones included, gives an empty name rather than an
        // exception.
        return index >= 0 && index < static_cast<int>(roster.size()) ? roster[index] : std::string();
    }
    void BuildScene(std::string_view name, Scene& staging) override {
        if (BuildIndexOf(name) < 0) throw std::runtime_error("no scene '" + std::string(name) + "'");
        SceneObject& root = staging.CreateObject(std::string(name));
        root.Attach<Recorder>(journal_, std::string(name));
        // Thrown only after the root and its recorder are in staging, so this scene fails
        // half-built. An unknown name fails earlier, with staging still empty.
        if (name == "levels") throw std::runtime_error("levels.scene.json: /objects/0: expected an object");
    }
    SceneObject& BuildResource(std::string_view name, Scene& staging) override {
        if (name != "Thing") throw std::runtime_error("no resource");
        SceneObject& root = staging.CreateObject("Thing");
        root.Attach<Recorder>(journal_, "Thing");
        return root;
    }

private:
    Journal& journal_;
};

struct SceneTest : ::testing::Test {
    // Declared first and so destroyed last: recorders owned by the engine can still journal during
    // its teardown.
    Journal journal;
    Engine engine;
    CodeScenes scenes{journal};
    SceneTest() { engine.SetSceneSource(&scenes); }
};

TEST_F(SceneTest, ADirectLoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    SceneObject& kept = engine.CreateObject("Kept");
    kept.Attach<Recorder>(journal, "kept");
    engine.KeepAcrossLoads(kept);
    Ref<SceneObject> startRoot(engine.activeScene().FindPath("Start"));
    engine.RunFrame(0.016f);

    SceneSwitcher::SwitchTo(1);
    // The switch is only a request so far; the old scene stays active until the frame has run.
    EXPECT_EQ(SceneSwitcher::ActiveSceneName(), "Start");
    journal.entries.clear();
    engine.RunFrame(0.016f);
    EXPECT_EQ(SceneSwitcher::ActiveSceneName(), "Main");
    EXPECT_EQ(SceneSwitcher::ActiveSceneBuildIndex(), 1);
    EXPECT_FALSE(startRoot);
    EXPECT_EQ(journal.Count("Start.OnDestroyed"), 1);
    EXPECT_EQ(journal.Count("Main.OnCreate"), 1);
    EXPECT_EQ(journal.Count("kept.OnDisabled"), 0);
    engine.RunFrame(0.016f);
    // The journal was cleared before the switching frame, so the two entries are that frame and
    // the one after it: the kept object misses no frame over the load.
    EXPECT_EQ(journal.Count("kept.OnFrame"), 2);
    EXPECT_EQ(journal.Count("Main.OnFirstFrame"), 1);
}

TEST_F(SceneTest, AFailedLoadLogsTheErrorAndLeavesTheCurrentSceneUntouched) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrame(0.016f);
    SceneSwitcher::SwitchTo("levels");
    engine.RunFrame(0.016f);
    EXPECT_EQ(SceneSwitcher::ActiveSceneName(), "Main");
    EXPECT_TRUE(log.Contains("Cannot load scene 'levels': levels.scene.json: /objects/0: expected an object",
                             LogLevel::Error));
    EXPECT_EQ(journal.Count("levels.OnCreate"), 0);  // the half-built scene never ran
    EXPECT_EQ(journal.Count("Main.OnDisabled"), 0);
    // The roster has three scenes, so index 7 names none; this failure is logged with the number,
    // as there is no name to show.
    SceneSwitcher::SwitchTo(7);
    engine.RunFrame(0.016f);
    EXPECT_TRUE(log.Contains("No scene has build index 7", LogLevel::Error));
}

TEST_F(SceneTest, UnloadingEndsTheSequencesOfTheRemovedObjects) {
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    auto* recorder = engine.activeScene().FindPath("Start")->FindComponent<Recorder>();
    int resumed = 0;
    // The counter is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, whereas captures live in the lambda object. The int itself must still outlive the
    // sequence.
    auto forever = [](int& counter) -> Sequence {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    };
    recorder->StartSequence(forever(resumed));
    engine.RunFrame(0.016f);
    SceneSwitcher::SwitchTo("Main");
    engine.RunFrame(0.016f);
    // Read after the switching frame, so steps taken before the scene was removed are allowed; one
    // more frame must add none.
    int atSwitch = resumed;
    engine.RunFrame(0.016f);
    EXPECT_EQ(resumed, atSwitch);
}

// Keeps its object across scene loads as soon as it is created, as singletons do.
class KeepsItself : public Component {
public:
    void OnCreate() override { engine().KeepAcrossLoads(sceneObject()); }
};

TEST_F(SceneTest, ARootThatKeepsItselfOnCreationDoesNotStopTheNextRootFromStarting) {
    struct KeptFirst : CodeScenes {
        using CodeScenes::CodeScenes;
        void BuildScene(std::string_view name, Scene& staging) override {
            // This root comes before the scene's own and leaves the scene's root list from inside
            // its OnCreate. A start-up pass that stepped by index through the shrinking list would
            // skip "Main".
            staging.CreateObject("Kept").Attach<KeepsItself>();
            CodeScenes::BuildScene(name, staging);
        }
    } keptFirst{journal};
    engine.SetSceneSource(&keptFirst);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(journal.Count("Main.OnCreate"), 1);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(SceneTest, InstantiatingAResourceCreatesItInTheActiveScene) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    SceneObject* thing = engine.Spawn("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->scene(), &engine.activeScene());
    EXPECT_EQ(journal.Count("Thing.OnCreate"), 1);
    // An exception from the source does not reach the caller: Spawn returns null and logs the
    // message after the requested name.
    EXPECT_EQ(engine.Spawn("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot spawn 'Nothing': no resource", LogLevel::Error));
}

}  // namespace
