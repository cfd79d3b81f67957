/*
 * Drives an Engine by hand, one RunFrame at a time with a chosen delta, so that frame order,
 * physics steps and object lifetimes can be checked without a real clock. Each test builds its own
 * engine, attaches components that journal their callbacks or throw, and then compares the
 * journal, the log or the engine's lookups with what is expected. Where a journal is used, it is
 * declared before the engine, because components may still write to it while the engine is torn
 * down.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Log.h"

namespace {

TEST(FrameOrder, FirstFrameRunsEveryPassInTheDocumentedOrder) {
    Journal journal;
    HookRecorder hooks(journal);  // outlives the engine, which calls hooks while shutting down
    Engine engine;
    engine.AddHook(hooks);
    SceneObject& object = engine.CreateObject("a");
    object.Attach<Recorder>(journal, "a");
    // Attaching to an active object runs OnCreate and OnEnabled at once, before any frame.
    // OnFirstFrame waits for the first RunFrame, which is why the journal is cleared here and the
    // next list starts without these two.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.OnCreate", "a.OnEnabled"}));
    journal.entries.clear();

    engine.RunFrame(0.02f);  // exactly one physics step
    EXPECT_EQ(journal.entries,
              (std::vector<std::string>{"hook.FrameStart", "a.OnFirstFrame", "a.OnPhysicsStep", "hook.PhysicsStep", "a.OnFrame",
                                        "a.OnLateFrame", "hook.Render", "hook.GuiBegin", "a.OnGuiPass", "hook.GuiEnd"}));
}

// Recorders are attached in the order second, child, first, kept, which differs from the expected
// one, so the result can only come from the tree: persistent objects first, then each root
// followed by its children.
TEST(FrameOrder, PassesFollowTreeOrderWithPersistentObjectsFirst) {
    Journal journal;
    Engine engine;
    SceneObject& first = engine.CreateObject("first");
    SceneObject& child = engine.CreateObject("child", &first.transform());
    SceneObject& second = engine.CreateObject("second");
    SceneObject& kept = engine.CreateObject("kept");
    engine.KeepAcrossLoads(kept);
    second.Attach<Recorder>(journal, "second");
    child.Attach<Recorder>(journal, "child");
    first.Attach<Recorder>(journal, "first");
    kept.Attach<Recorder>(journal, "kept");
    engine.RunFrame(0.01f);
    // The first frame also holds creation and first-frame entries; dropping them leaves one plain
    // frame to look at.
    journal.entries.clear();
    engine.RunFrame(0.001f);
    std::vector<std::string> updates;
    for (auto& e : journal.entries)
        if (e.ends_with(".OnFrame")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"kept.OnFrame", "first.OnFrame", "child.OnFrame", "second.OnFrame"}));
}

TEST(FrameOrder, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
    Journal journal;
    Engine engine;
    engine.CreateObject("a").Attach<Recorder>(journal, "a");
    engine.RunFrame(0.05f);  // 2 steps, 0.01 carried over
    EXPECT_EQ(journal.Count("a.OnPhysicsStep"), 2);
    engine.RunFrame(0.01f);  // carried 0.01 + 0.01 = one more
    EXPECT_EQ(journal.Count("a.OnPhysicsStep"), 3);
    engine.SetTimeScale(0);
    // With time scale 0 these ten frames add no game time and hence no physics steps, yet OnFrame
    // still runs in each: 2 earlier frames + 10 = 12.
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.05f);
    EXPECT_EQ(journal.Count("a.OnPhysicsStep"), 3);
    EXPECT_EQ(journal.Count("a.OnFrame"), 12);
}

TEST(Lifecycle, DisabledComponentIsAwakenedButNotStartedUntilEnabled) {
    Journal journal;
    Engine engine;
    SceneObject& object = engine.CreateObject("a");
    object.SetActive(false);
    auto& recorder = object.Attach<Recorder>(journal, "a");
    // Disabled before the object was ever active, so activation below yields OnCreate alone,
    // without OnEnabled.
    recorder.SetEnabled(false);
    EXPECT_TRUE(journal.entries.empty());  // inactive: not created yet
    object.SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"a.OnCreate"}));
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnFirstFrame"), 0);
    // Enabling makes up for what was held back: OnEnabled now, and OnFirstFrame ahead of OnFrame
    // in the next frame. The earlier frame left no OnFrame entry, so the count below is 1.
    recorder.SetEnabled(true);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnEnabled"), 1);
    EXPECT_EQ(journal.Count("a.OnFirstFrame"), 1);
    EXPECT_EQ(journal.Count("a.OnFrame"), 1);
    object.SetActive(false);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnDisabled"), 1);
    EXPECT_EQ(journal.Count("a.OnFrame"), 1);
}

TEST(Lifecycle, DeactivatingAParentDisablesTheWholeSubtree) {
    Journal journal;
    Engine engine;
    SceneObject& parent = engine.CreateObject("p");
    SceneObject& child = engine.CreateObject("c", &parent.transform());
    child.Attach<Recorder>(journal, "c");
    parent.SetActive(false);
    // The child's own flag stays true while its parent is off; only the combined state changes.
    // That is how reactivating the parent can bring the child back without touching it.
    EXPECT_FALSE(child.activeInTree());
    EXPECT_TRUE(child.activeFlag());
    EXPECT_EQ(journal.Count("c.OnDisabled"), 1);
    parent.SetActive(true);
    // One OnEnabled came from attaching and one from the reactivation. OnCreate is not repeated,
    // so it is the place for one-time setup.
    EXPECT_EQ(journal.Count("c.OnEnabled"), 2);
    EXPECT_EQ(journal.Count("c.OnCreate"), 1);
}

TEST(Destruction, IsDeferredToTheEndOfTheFrameAndRefsTestFalseAfterwards) {
    Journal journal;
    Engine engine;
    SceneObject& object = engine.CreateObject("a");
    SceneObject& child = engine.CreateObject("child", &object.transform());
    auto& recorder = child.Attach<Recorder>(journal, "child");
    Ref<SceneObject> objectRef(&object);
    Ref<Recorder> componentRef(&recorder);
    engine.RunFrame(0.016f);

    // Only the parent is destroyed; the child and its recorder must go with it, which the
    // component ref and the child's journal entries show.
    engine.Destroy(object);
    EXPECT_TRUE(objectRef);  // still there until the frame ends
    EXPECT_TRUE(componentRef);
    engine.RunFrame(0.016f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(journal.Count("child.OnDisabled"), 1);
    EXPECT_EQ(journal.Count("child.OnDestroyed"), 1);
    EXPECT_TRUE(engine.activeScene().roots().empty());
}

// A ref must recognise the object it was made for, not just the place it was stored in. Otherwise
// the old ref could test true again and hand out "fresh" as if it were "old".
TEST(Destruction, ASlotReusedByANewObjectDoesNotReviveAnOldRef) {
    Engine engine;
    Ref<SceneObject> old(&engine.CreateObject("old"));
    engine.Destroy(*old);
    engine.RunFrame(0.016f);
    SceneObject& fresh = engine.CreateObject("fresh");
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(&fresh));
}

TEST(Destruction, DestroyingAComponentKeepsItsObject) {
    Journal journal;
    Engine engine;
    SceneObject& object = engine.CreateObject("a");
    auto& recorder = object.Attach<Recorder>(journal, "a");
    engine.Destroy(recorder);
    engine.RunFrame(0.016f);
    EXPECT_EQ(object.FindComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.Count("a.OnDestroyed"), 1);
    engine.RunFrame(0.016f);
    EXPECT_EQ(journal.Count("a.OnFrame"), 1);  // the frame it was destroyed in still ran it
}

// Throws from both callbacks. The counter goes up before the throw, so it shows how often OnFrame
// was entered even though no call ever finishes.
class Thrower : public Component {
public:
    int updates = 0;
    void OnFirstFrame() override { throw std::runtime_error("boom"); }
    void OnFrame() override {
        ++updates;
        throw std::logic_error("again");
    }
};

TEST(Exceptions, AreLoggedWithComponentAndCallbackAndTheFrameGoesOn) {
    Journal journal;
    Engine engine;
    LogCapture log;
    SceneObject& object = engine.CreateObject("Bad");
    auto& thrower = object.Attach<Thrower>();
    engine.CreateObject("Good").Attach<Recorder>(journal, "good");
    engine.RunFrame(0.016f);
    engine.RunFrame(0.016f);
    EXPECT_TRUE(log.Contains("Thrower on 'Bad' threw in OnFirstFrame: boom", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Thrower on 'Bad' threw in OnFrame: again", LogLevel::Error));
    // Two updates in two frames: neither the failed OnFirstFrame nor the first failed OnFrame
    // takes the component out of later passes. "Good" comes after "Bad" in the tree and still gets
    // both of its frames.
    EXPECT_EQ(thrower.updates, 2);
    EXPECT_EQ(journal.Count("good.OnFrame"), 2);
}

// The tag is on three objects. "hidden" comes first but is inactive, and "nested" wins over
// "later" because a root's children are visited before the next root.
TEST(Find, ByTagReturnsTheFirstActiveObjectInTreeOrder) {
    Engine engine;
    SceneObject& hidden = engine.CreateObject("hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& nested = engine.CreateObject("nested", &parent.transform());
    nested.SetTag("Player");
    SceneObject& later = engine.CreateObject("later");
    later.SetTag("Player");
    EXPECT_EQ(engine.FindByTag("Player"), &nested);
    EXPECT_EQ(engine.FindByTag("nobody"), nullptr);
}

TEST(Find, ComponentInChildrenSearchesOnlyActiveDescendants) {
    Journal journal;
    Engine engine;
    SceneObject& root = engine.CreateObject("root");
    SceneObject& off = engine.CreateObject("off", &root.transform());
    off.Attach<Recorder>(journal, "off");
    off.SetActive(false);
    SceneObject& on = engine.CreateObject("on", &root.transform());
    auto& wanted = on.Attach<Recorder>(journal, "on");
    // "off" precedes "on" among the children, so a search that ignored the active state would
    // return the wrong recorder. With both switched off the result is null, not an inactive match.
    EXPECT_EQ(root.FindComponentInTree<Recorder>(), &wanted);
    EXPECT_EQ(engine.FindFirstOfType<Recorder>(), &wanted);
    on.SetActive(false);
    EXPECT_EQ(root.FindComponentInTree<Recorder>(), nullptr);
}

}  // namespace
