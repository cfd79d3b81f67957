#include <gtest/gtest.h>

#include <map>

#include "Recorder.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace {

// Scenes built in code: each has one root named after the scene carrying a Recorder.
class CodeScenes : public SceneSource {
public:
    explicit CodeScenes(Journal& journal) : journal_(journal) {}
    std::vector<std::string> roster{"Start", "Main", "levels"};
    int BuildIndexOf(std::string_view name) const override {
        for (size_t i = 0; i < roster.size(); ++i)
            if (roster[i] == name) return static_cast<int>(i);
        return -1;
    }
    std::string NameAtBuildIndex(int index) const override {
        return index >= 0 && index < static_cast<int>(roster.size()) ? roster[index] : std::string();
    }
    void BuildScene(std::string_view name, Scene& staging) override {
        if (BuildIndexOf(name) < 0) throw std::runtime_error("no scene '" + std::string(name) + "'");
        GameObject& root = staging.CreateObject(std::string(name));
        root.AddComponent<Recorder>(journal_, std::string(name));
        if (name == "levels") throw std::runtime_error("levels.scene.json: /objects/0: expected an object");
    }
    GameObject& BuildResource(std::string_view name, Scene& staging) override {
        if (name != "Thing") throw std::runtime_error("no resource");
        GameObject& root = staging.CreateObject("Thing");
        root.AddComponent<Recorder>(journal_, "Thing");
        return root;
    }

private:
    Journal& journal_;
};

struct SceneTest : ::testing::Test {
    Journal journal;
    Engine engine;
    CodeScenes scenes{journal};
    SceneTest() { engine.SetSceneSource(&scenes); }
};

TEST_F(SceneTest, ADirectLoadHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    GameObject& kept = engine.CreateObject("Kept");
    kept.AddComponent<Recorder>(journal, "kept");
    engine.DontDestroyOnLoad(kept);
    Ref<GameObject> startRoot(engine.activeScene().FindPath("Start"));
    engine.RunFrame(0.016f);

    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start");
    journal.entries.clear();
    engine.RunFrame(0.016f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_FALSE(startRoot);
    EXPECT_EQ(journal.Count("Start.OnDestroy"), 1);
    EXPECT_EQ(journal.Count("Main.Awake"), 1);
    EXPECT_EQ(journal.Count("kept.OnDisable"), 0);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("kept.Update"), 2);
    EXPECT_EQ(journal.Count("Main.Start"), 1);
}

TEST_F(SceneTest, AFailedLoadLogsTheErrorAndLeavesTheCurrentSceneUntouched) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrame(0.016f);
    SceneManager::LoadScene("levels");
    engine.RunFrame(0.016f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_TRUE(log.Contains("Cannot load scene 'levels': levels.scene.json: /objects/0: expected an object",
                             LogLevel::Error));
    EXPECT_EQ(journal.Count("levels.Awake"), 0);  // the half-built scene never ran
    EXPECT_EQ(journal.Count("Main.OnDisable"), 0);
    SceneManager::LoadScene(7);
    engine.RunFrame(0.016f);
    EXPECT_TRUE(log.Contains("No scene has build index 7", LogLevel::Error));
}

TEST_F(SceneTest, UnloadingEndsTheSequencesOfTheRemovedObjects) {
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    auto* recorder = engine.activeScene().FindPath("Start")->GetComponent<Recorder>();
    int resumed = 0;
    auto forever = [](int& counter) -> Sequence {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    };
    recorder->StartSequence(forever(resumed));
    engine.RunFrame(0.016f);
    SceneManager::LoadScene("Main");
    engine.RunFrame(0.016f);
    int atSwitch = resumed;
    engine.RunFrame(0.016f);
    EXPECT_EQ(resumed, atSwitch);
}

// Keeps its object across scene loads as soon as it is created, as singletons do.
class KeepsItself : public Component {
public:
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

TEST_F(SceneTest, ARootThatKeepsItselfOnCreationDoesNotStopTheNextRootFromStarting) {
    struct KeptFirst : CodeScenes {
        using CodeScenes::CodeScenes;
        void BuildScene(std::string_view name, Scene& staging) override {
            staging.CreateObject("Kept").AddComponent<KeepsItself>();
            CodeScenes::BuildScene(name, staging);
        }
    } keptFirst{journal};
    engine.SetSceneSource(&keptFirst);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    EXPECT_EQ(journal.Count("Main.Awake"), 1);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(SceneTest, InstantiatingAResourceCreatesItInTheActiveScene) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    GameObject* thing = engine.Instantiate("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->scene(), &engine.activeScene());
    EXPECT_EQ(journal.Count("Thing.Awake"), 1);
    EXPECT_EQ(engine.Instantiate("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Cannot instantiate 'Nothing': no resource", LogLevel::Error));
}

}  // namespace
