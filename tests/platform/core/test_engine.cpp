#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"

namespace {

TEST(FrameOrder, FirstFrameRunsEveryPassInTheDocumentedOrder) {
    Journal journal;
    HookRecorder hooks(journal);  // outlives the engine, which calls hooks while shutting down
    Engine engine;
    engine.AddHook(hooks);
    GameObject& object = engine.CreateObject("a");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.entries.clear();

    engine.RunFrame(0.02f);  // exactly one physics step
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"hook.FrameStart", "a.Start", "a.FixedUpdate", "hook.PhysicsStep", "a.Update",
                                        "a.LateUpdate", "hook.Render", "hook.GuiBegin", "a.OnGUI", "hook.GuiEnd"}));
}

TEST(FrameOrder, PassesFollowTreeOrderWithPersistentObjectsFirst) {
    Journal journal;
    Engine engine;
    GameObject& first = engine.CreateObject("first");
    GameObject& child = engine.CreateObject("child", &first.transform());
    GameObject& second = engine.CreateObject("second");
    GameObject& kept = engine.CreateObject("kept");
    engine.DontDestroyOnLoad(kept);
    second.AddComponent<Recorder>(journal, "second");
    child.AddComponent<Recorder>(journal, "child");
    first.AddComponent<Recorder>(journal, "first");
    kept.AddComponent<Recorder>(journal, "kept");
    engine.RunFrame(0.01f);
    journal.entries.clear();
    engine.RunFrame(0.001f);
    std::vector<std::string> updates;
    for (auto& e : journal.entries)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"kept.Update", "first.Update", "child.Update", "second.Update"}));
}

TEST(FrameOrder, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Journal journal;
    Engine engine;
    engine.CreateObject("a").AddComponent<Recorder>(journal, "a");
    engine.RunFrame(0.05f);  // 2 steps, 0.01 carried over
    EXPECT_EQ(journal.Count("a.FixedUpdate"), 2);
    engine.RunFrame(0.01f);  // carried 0.01 + 0.01 = one more
    EXPECT_EQ(journal.Count("a.FixedUpdate"), 3);
    engine.SetTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.05f);
    EXPECT_EQ(journal.Count("a.FixedUpdate"), 3);
    EXPECT_EQ(journal.Count("a.Update"), 12);
}

TEST(Lifecycle, DisabledComponentIsAwakenedButNotStartedUntilEnabled) {
    Journal journal;
    Engine engine;
    GameObject& object = engine.CreateObject("a");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    recorder.SetEnabled(false);
    EXPECT_TRUE(journal.entries.empty());  // inactive: not created yet
    object.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.Awake"}));
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.Start"), 0);
    recorder.SetEnabled(true);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnEnable"), 1);
    EXPECT_EQ(journal.Count("a.Start"), 1);
    EXPECT_EQ(journal.Count("a.Update"), 1);
    object.SetActive(false);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnDisable"), 1);
    EXPECT_EQ(journal.Count("a.Update"), 1);
}

TEST(Lifecycle, DeactivatingAParentDisablesTheWholeSubtree) {
    Journal journal;
    Engine engine;
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    child.AddComponent<Recorder>(journal, "c");
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal.Count("c.OnDisable"), 1);
    parent.SetActive(true);
    EXPECT_EQ(journal.Count("c.OnEnable"), 2);
    EXPECT_EQ(journal.Count("c.Awake"), 1);
}

TEST(Destruction, IsDeferredToTheEndOfTheFrameAndRefsTestFalseAfterwards) {
    Journal journal;
    Engine engine;
    GameObject& object = engine.CreateObject("a");
    GameObject& child = engine.CreateObject("child", &object.transform());
    auto& recorder = child.AddComponent<Recorder>(journal, "child");
    Ref<GameObject> objectRef(&object);
    Ref<Recorder> componentRef(&recorder);
    engine.RunFrame(0.016f);

    engine.Destroy(object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(componentRef);
    engine.RunFrame(0.016f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(journal.Count("child.OnDisable"), 1);
    EXPECT_EQ(journal.Count("child.OnDestroy"), 1);
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

TEST(Destruction, ASlotReusedByANewObjectDoesNotReviveAnOldRef) {
    Engine engine;
    Ref<GameObject> old(&engine.CreateObject("old"));
    engine.Destroy(*old);
    engine.RunFrame(0.016f);
    GameObject& fresh = engine.CreateObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&fresh));
}

TEST(Destruction, DestroyingAComponentKeepsItsObject) {
    Journal journal;
    Engine engine;
    GameObject& object = engine.CreateObject("a");
    auto& recorder = object.AddComponent<Recorder>(journal, "a");
    engine.Destroy(recorder);
    engine.RunFrame(0.016f);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.Count("a.OnDestroy"), 1);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.Update"), 1);  // the frame it was destroyed in still ran it
}

class Thrower : public Component {
public:
    int updates = 0;
    void Start() override { throw std::runtime_error("boom"); }
    void Update() override {
        ++updates;
        throw std::logic_error("again");
    }
};

TEST(Exceptions, AreLoggedWithComponentAndCallbackAndTheFrameGoesOn) {
    Journal journal;
    Engine engine;
    LogCapture log;
    GameObject& object = engine.CreateObject("Bad");
    auto& thrower = object.AddComponent<Thrower>();
    engine.CreateObject("Good").AddComponent<Recorder>(journal, "good");
    engine.RunFrame(0.016f);
    engine.RunFrame(0.016f);
    EXPECT_TRUE(log.Contains("Thrower on 'Bad' threw in Start: boom", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Thrower on 'Bad' threw in Update: again", LogLevel::Error));
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(journal.Count("good.Update"), 2);
}

TEST(Find, ByTagReturnsTheFirstActiveObjectInTreeOrder) {
    Engine engine;
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    GameObject& parent = engine.CreateObject("parent");
    GameObject& nested = engine.CreateObject("nested", &parent.transform());
    nested.SetTag("Player");
    GameObject& later = engine.CreateObject("later");
    later.SetTag("Player");
    EXPECT_EQ(engine.FindWithTag("Player"), &nested);
    EXPECT_EQ(engine.FindWithTag("nobody"), nullptr);
}

TEST(Find, ComponentInChildrenSearchesOnlyActiveDescendants) {
    Journal journal;
    Engine engine;
    GameObject& root = engine.CreateObject("root");
    GameObject& off = engine.CreateObject("off", &root.transform());
    off.AddComponent<Recorder>(journal, "off");
    off.SetActive(false);
    GameObject& on = engine.CreateObject("on", &root.transform());
    auto& wanted = on.AddComponent<Recorder>(journal, "on");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &wanted);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &wanted);
    on.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
}

}  // namespace
