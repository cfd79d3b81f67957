/*
 * Loads scenes, prefabs and resources through SceneReader, first from fixture files and then from
 * files written into a temporary folder, and checks the objects built or the error given. Scene
 * data names a component type that is registered here and carries the kinds of field and operation
 * the tests need. Loads through the engine report failure as a false result with a logged error,
 * while direct BuildScene calls throw a DataError. The last test reads a single list field and
 * runs its postponed reference fixups by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/data/SceneReader.h"

namespace {

namespace fs = std::filesystem;

// Right has the value 1, and event data picks an enumerator by number, so reordering these would
// change what existing data means.
enum class Side { Left, Right };

// The component the scene data is read into. Its fields show what was read, and awakeCount shows
// whether and how often the object was created.
class Probe : public Component {
public:
    Side side = Side::Left;
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Vec3 offset;
    Color tint;
    Ref<SceneObject> target;
    std::shared_ptr<AudioClip> sound;
    std::vector<Ref<SceneObject>> targets;
    Ref<Probe> probe;
    EventList onPress;
    int awakeCount = 0;

    // Ties the names used in scene JSON to members. A member not listed as a field cannot be set
    // as one from data: side changes through the SetSide operation, and awakeCount is raised by
    // OnCreate.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count).Field("speed", &Probe::speed).Field("label", &Probe::label);
        t.Field("flag", &Probe::flag).Field("offset", &Probe::offset).Field("tint", &Probe::tint);
        t.Field("target", &Probe::target).Field("sound", &Probe::sound).Field("targets", &Probe::targets);
        t.Field("probe", &Probe::probe).Field("onPress", &Probe::onPress);
        t.Operation("Add", &Probe::Add).Operation("Rename", &Probe::Rename).Operation("Bump", &Probe::Bump);
        t.Operation("SetFlag", &Probe::SetFlag).Operation("SetSide", &Probe::SetSide);
        // Pick is a second name for Add with an allowed argument range of 1 to 15. Add itself
        // keeps no such limit, so the range belongs to the operation's name and not to the method.
        t.Operation("Pick", &Probe::Add).ArgumentRange("Pick", 1, 15);
        t.Operation("Hand", &Probe::Hand).Operation("BumpLater", &Probe::BumpLater);
    }
    // Takes an event list and calls it twice.
    void Hand(const EventList& listeners) {
        // Two calls make repetition visible: a listener that adds 10 raises its count by 20, which
        // is part of the 23 expected in the event test.
        listeners.Invoke();
        listeners.Invoke();
    }
    // A timed sequence: bound to an event list, it runs on the component.
    Sequence BumpLater() {
        // Suspends before counting, so the increment is not there when Invoke returns. The event
        // test reads 23 first and 24 after running frames.
        co_await NextFrame();
        ++count;
    }
    void Add(int n) { count += n; }
    void Rename(std::string name) { label = std::move(name); }
    void Bump() { ++count; }
    void SetFlag(bool value) { flag = value; }
    void SetSide(Side value) { side = value; }
    // Fields and references are all set before the object is created.
    void OnCreate() override {
        ++awakeCount;
        // A probe without a label skips this check, so scene data opts in by setting one. With a
        // label, the target must already be resolved here, which fails if OnCreate runs before
        // references are filled in.
        if (!label.empty()) {
            EXPECT_TRUE(target);
        }
    }
};

// Wires an engine to a reader over the fixture folder. The engine receives a plain pointer from
// reader.get(), so the fixture keeps ownership of the reader.
struct ReaderTest : ::testing::Test {
    ComponentRegistry registry;
    Assets assets{std::make_shared<DesktopDataFiles>(SR_FIXTURES)};
    Engine engine;
    std::unique_ptr<SceneReader> reader;
    ReaderTest() {
        registry.Register<Probe>("Probe");
        assets.RegisterKind<AudioClip>(LoadAudioClip);
        // Holding the reader in a unique_ptr lets it be built here, after the component type and
        // the clip loader have been registered.
        reader = std::make_unique<SceneReader>(registry, assets);
        engine.SetSceneSource(reader.get());
    }
    // The path must name an existing object that has a Probe, because both lookups are
    // dereferenced at once. Where an object may be absent, call FindPath and test the pointer
    // first.
    Probe& ProbeAt(const std::string& path) { return *engine.activeScene().FindPath(path)->FindComponent<Probe>(); }
};

TEST_F(ReaderTest, ReadsObjectsFieldsReferencesAndAssets) {
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    SceneObject& holder = *engine.activeScene().FindPath("Holder");
    EXPECT_EQ(holder.tag(), "GameManager");
    EXPECT_NEAR(holder.transform().eulerAngles().y, 90, 1e-3);
    Probe& p = ProbeAt("Holder");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_EQ(p.label, "hi");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.offset, (Vec3{1, 0, -1}));
    EXPECT_EQ(p.tint, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(p.target.get(), engine.activeScene().FindPath("Group/Leaf"));
    ASSERT_TRUE(p.sound);
    EXPECT_EQ(p.sound->path, "sounds/beep.wav");
    ASSERT_EQ(p.targets.size(), 3u);
    // An empty reference still takes up its slot, so the list has three elements and the later
    // indexes do not shift.
    EXPECT_FALSE(p.targets[2]);
    // A reference typed as a component resolves to the Probe on the named object, not to the
    // object itself.
    EXPECT_EQ(p.probe.get(), &ProbeAt("Group/Leaf"));
    EXPECT_FALSE(engine.activeScene().FindPath("Group")->activeFlag());
    EXPECT_FALSE(ProbeAt("Group/Leaf").enabled());
    EXPECT_EQ(ProbeAt("Group/Leaf").awakeCount, 0);  // under an inactive parent
}

TEST_F(ReaderTest, BadDataGetsOneClearErrorAndTheCurrentSceneStays) {
    // Gives the engine a current scene first, so each failed load has something it could wrongly
    // replace.
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    struct Case {
        const char* scene;
        const char* error;
    };
    // Each error reads as file, JSON path, then reason. Indexes in the path count from zero:
    // /objects/1/components/0/type is the type of the first component on the second object.
    // Problems with the file as a whole are reported at the root path '/'.
    const Case cases[] = {
        {"BadType", "scenes/BadType.scene.json: /objects/1/components/0/type: unknown component type 'Nope'"},
        {"BadField", "scenes/BadField.scene.json: /objects/0/components/0/count: expected an integer"},
        {"BadRef", "scenes/BadRef.scene.json: /objects/0/children/0/components/0/targets/1: no object 'A/Nobody'"},
        {"BadClip", "scenes/BadClip.scene.json: /objects/0/components/0/sound: 'sounds/x.wav': no such file"},
        {"BadJson", "scenes/BadJson.scene.json: /: not valid JSON"},
        {"Missing", "scenes/Missing.scene.json: /: cannot read the file"},
        {"Elsewhere", "roster.json: /scenes: no scene named 'Elsewhere'"},
        {"BadArgument", "scenes/BadArgument.scene.json: /objects/0/components/0/onPress/1/argument: operation 'Pick' "
                        "takes an integer from 1 to 15"},
        {"SelfIncluding", "scenes/SelfIncluding.scene.json: /include/0: scene 'SelfIncluding' would include itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A new capture for each case keeps an error logged by an earlier case from satisfying
        // this one.
        LogCapture log;
        EXPECT_FALSE(engine.LoadSceneNow(c.scene));
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_EQ(engine.activeScene().name(), "Good");
        // A count of 1 shows that Holder was not created a second time by the failed load.
        EXPECT_EQ(ProbeAt("Holder").awakeCount, 1);
    }
}

TEST_F(ReaderTest, AnIncludingSceneBuildsTheIncludedObjectsFirstAndMayReferToThem) {
    ASSERT_TRUE(engine.LoadSceneNow("Including"));
    SceneObject* holder = engine.activeScene().FindPath("Holder");
    // Stops the test here if the object is missing, before the pointer is used below.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->FindComponent<Probe>()->count, 7);  // the included scene's fields
    // The reference is written in the including scene but leads to an object that came from the
    // included one, which must therefore exist when it is resolved.
    EXPECT_EQ(ProbeAt("Extra").target.get(), engine.activeScene().FindPath("Group/Leaf"));
}

TEST_F(ReaderTest, PrefabInstancesResolveTheirOwnReferencesAndTakeOverrides) {
    ASSERT_TRUE(engine.LoadSceneNow("Prefabbed"));
    Probe& a = ProbeAt("LampA");
    EXPECT_EQ(a.target.get(), engine.activeScene().FindPath("LampA/Bulb"));
    // Both directions are checked: the root refers to its child and the child back to the root,
    // each within the same instance.
    EXPECT_EQ(ProbeAt("LampA/Bulb").target.get(), engine.activeScene().FindPath("LampA"));
    EXPECT_EQ(engine.activeScene().FindPath("LampA")->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(a.count, 1);
    // LampA still has count 1 while LampB has 9, so an override on one instance does not reach the
    // other.
    EXPECT_EQ(ProbeAt("LampB").count, 9);
    EXPECT_FALSE(engine.activeScene().FindPath("LampB/Bulb")->activeFlag());
    EXPECT_NE(engine.activeScene().FindPath("LampB/Extra"), nullptr);
}

TEST_F(ReaderTest, EventListsCallOperationsWithTheirArgument) {
    ASSERT_TRUE(engine.LoadSceneNow("Events"));
    Probe& counter = ProbeAt("Counter");
    ProbeAt("Button").onPress.Invoke();
    EXPECT_EQ(counter.count, 23);  // 2, 1, and 10 twice from the event list handed over
    engine.RunFrame(0.016f);
    engine.RunFrame(0.016f);
    EXPECT_EQ(counter.count, 24);  // the timed sequence ran
    EXPECT_EQ(counter.label, "pressed");
    EXPECT_TRUE(counter.flag);  // 1 for true
    EXPECT_EQ(counter.side, Side::Right);  // an enumerator by its number
    // The counter variable is a plain reference to a component of this object, so it must not be
    // used after this. The final Invoke passes by returning without touching the lost target.
    engine.Destroy(*engine.activeScene().FindPath("Counter"));
    engine.RunFrame(0.016f);
    ProbeAt("Button").onPress.Invoke();  // the target is gone: skipped
}

TEST_F(ReaderTest, ResourcesAreInstantiatedWithReferencesFromTheirRoot) {
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    SceneObject* thing = engine.Spawn("Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->FindComponent<Probe>()->target.get(), &thing->transform().Find("Part")->sceneObject());
    // No frame has run since Spawn, so OnCreate must have been called once before Spawn returned.
    EXPECT_EQ(thing->FindComponent<Probe>()->awakeCount, 1);
}

TEST_F(ReaderTest, APrefetchedSceneLoadsTheSame) {
    reader->Prefetch("Good");
    ASSERT_TRUE(engine.LoadSceneNow("Good"));
    EXPECT_EQ(ProbeAt("Holder").count, 7);
}

// Data written as an attacker would: each case gets a clear error naming the file and JSON path.
class HostileDataTest : public ::testing::Test {
protected:
    // The roster lists the single scene S, so each case has to supply its scene as
    // scenes/S.scene.json. Prefabs go in their own folder, which must exist because Write creates
    // no directories.
    HostileDataTest() {
        registry.Register<Probe>("Probe");
        fs::create_directories(folder / "scenes");
        fs::create_directories(folder / "prefabs");
        Write("roster.json", R"({"scenes": ["S"]})");
    }
    ~HostileDataTest() override { fs::remove_all(folder); }

    // Replaces the file if it already exists. The parent directory must be there, since a stream
    // that fails to open reports nothing.
    void Write(const std::string& path, const std::string& text) { std::ofstream(folder / path) << text; }
    // The error of building scene S, or "" when it builds.
    std::string BuildError() {
        // Assets and reader are made anew on each call, so nothing read for an earlier case under
        // the same name S can be reused. The reader is constructed outside the try block, which
        // means a bad roster throws out of this method instead of becoming its result.
        Assets assets{std::make_shared<DesktopDataFiles>(folder.string())};
        SceneReader reader(registry, assets);
        Scene staging("S");
        try {
            reader.BuildScene("S", staging);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }

    ComponentRegistry registry;
    fs::path folder = fs::path(::testing::TempDir()) / ("sr_hostile_data_" + std::to_string(getpid()));
};

// Wraps the leaf from the inside out, so the text grows without recursion here. A depth of 2 gives
// N holding N holding Leaf, which is three levels of objects.
std::string Nested(int depth) {
    std::string object = R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) object = R"({"name": "N", "children": [)" + object + "]}";
    return R"({"objects": [)" + object + "]}";
}

TEST_F(HostileDataTest, EachCaseIsRefusedWithOneClearError) {
    // The root and its child C each carry a Probe with a list field. In the first two cases both
    // override keys name one object and patch the same list, and the pair is refused instead of
    // being applied in turn.
    const std::string pair = R"({"object": {"name": "Pair", "components": [{"type": "Probe", "targets": ["C"]}],
        "children": [{"name": "C", "components": [{"type": "Probe", "targets": ["."]}]}]}})";
    // The numeric cases differ in where they fail. 18446744073709551615 is 2^64 - 1, which fits an
    // unsigned 64-bit integer but no 32-bit one. 1e300 and -1e39 fit a double but exceed a float's
    // limit of about 3.4e38, so the field reports them. 1e400 exceeds even a double, so parsing
    // fails and the error names the root path.
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        std::string error;
    } cases[] = {
        {"the root overridden as '' and '.'",
         {{"prefabs/Pair.prefab.json", pair},
          {"scenes/S.scene.json", R"({"objects": [{"prefab": "Pair", "overrides": {
               "": {"components": {"Probe": {"targets": ["C", "."]}}},
               ".": {"components": {"Probe": {"targets": ["C"]}}}}}]})"}},
         "scenes/S.scene.json: /objects/0/overrides/.: names the same object as the override ''"},
        {"a child overridden as 'C' and 'C/'",
         {{"prefabs/Pair.prefab.json", pair},
          {"scenes/S.scene.json", R"({"objects": [{"prefab": "Pair", "overrides": {
               "C": {"components": {"Probe": {"targets": ["C", "."]}}},
               "C/": {"components": {"Probe": {"targets": ["."]}}}}}]})"}},
         "scenes/S.scene.json: /objects/0/overrides/C/: names the same object as the override 'C'"},
        {"a prefab that includes itself",
         {{"prefabs/Loop.prefab.json", R"({"object": {"prefab": "Loop"}})"},
          {"scenes/S.scene.json", R"({"objects": [{"prefab": "Loop"}]})"}},
         "prefabs/Loop.prefab.json: /object/prefab: the prefab includes itself: prefabs/Loop.prefab.json > "
         "prefabs/Loop.prefab.json"},
        {"prefabs that include each other",
         {{"prefabs/A.prefab.json", R"({"object": {"prefab": "B"}})"},
          {"prefabs/B.prefab.json", R"({"object": {"name": "B", "children": [{"prefab": "A"}]}})"},
          {"scenes/S.scene.json", R"({"objects": [{"prefab": "A"}]})"}},
         "prefabs/B.prefab.json: /object/children/0/prefab: the prefab includes itself: prefabs/A.prefab.json > "
         "prefabs/B.prefab.json > prefabs/A.prefab.json"},
        {"children nested thousands deep", {{"scenes/S.scene.json", Nested(5000)}}, ": nested deeper than 64 levels"},
        {"an integer beyond any 32-bit one",
         {{"scenes/S.scene.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})"}},
         "scenes/S.scene.json: /objects/0/components/0/count: expected a 32-bit integer"},
        {"a number beyond any float",
         {{"scenes/S.scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e300}]}]})"}},
         "scenes/S.scene.json: /objects/0/components/0/speed: expected a number within the range of a float"},
        {"a position beyond any float",
         {{"scenes/S.scene.json", R"({"objects": [{"name": "A", "position": [0, -1e39, 0]}]})"}},
         "scenes/S.scene.json: /objects/0/position: expected a number within the range of a float"},
        {"a number beyond any double",
         {{"scenes/S.scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1e400}]}]})"}},
         "scenes/S.scene.json: /: not valid JSON"},
        {"a prefab outside the data folder",
         {{"scenes/S.scene.json", R"({"objects": [{"prefab": "../../x"}]})"}},
         "scenes/S.scene.json: /objects/0/prefab: cannot use prefab: prefabs/../../x.prefab.json: /: cannot read the "
         "file (is not a path inside the data folder)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [path, text] : c.files) Write(path, text);
        const std::string error = BuildError();
        // Looks for the expected text anywhere in the message, since the nesting case gives just
        // the ending. Output is cut to 400 characters because a path through deep nesting can be
        // very long.
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 400);
        // Removes the case's files so that its prefabs cannot take part in the next one. The
        // roster stays.
        for (const auto& [path, text] : c.files) fs::remove(folder / path);
    }
}

TEST_F(HostileDataTest, ASceneThatIsAFifoAndARosterWithANumberBeyondAnyDoubleAreRefused) {
    // With no writer on the FIFO, an ordinary blocking open would hang the test, so the refusal
    // must come without waiting.
    ASSERT_EQ(::mkfifo((folder / "scenes" / "S.scene.json").c_str(), 0600), 0);
    EXPECT_EQ(BuildError(), "scenes/S.scene.json: /: cannot read the file (is not a regular file)");

    Write("roster.json", R"({"scenes": ["S"], "version": 1e400})");
    Assets assets{std::make_shared<DesktopDataFiles>(folder.string())};
    try {
        // The roster is read in the constructor, so the error is expected before any scene is
        // asked for.
        SceneReader reader(registry, assets);
        FAIL() << "the roster was read";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("roster.json: /: not valid JSON"), std::string::npos) << e.what();
    }
}

// A list field read twice (a second patch of the same component) replaces the first list, and the
// first read's pending references never reach the storage it replaced.
TEST(FieldCodecTest, AListOfReferencesReadTwiceKeepsOnlyTheSecondReadsReferences) {
    Scene scene("S");
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    Assets assets{std::make_shared<DesktopDataFiles>(SR_FIXTURES)};
    ComponentRegistry registry;
    // The lambda looks up reference paths in the local scene, standing in for a full scene load.
    // The empty list at the end collects the fixups.
    LoadContext ctx{"scenes/S.scene.json", "", assets, registry, [&](const std::string& p) { return scene.FindPath(p); }, {}};
    std::vector<Ref<SceneObject>> targets;
    ReadValue(nlohmann::json::parse(R"(["A", "B", "A"])"), targets, ctx);
    ReadValue(nlohmann::json::parse(R"([null, "B"])"), targets, ctx);
    // The first read asked for A, B, A and the second for an empty entry and B. If the first
    // read's fixups still took effect, slot 0 would hold A, and a third slot would be written that
    // the list no longer has.
    for (auto& fixup : ctx.fixups) fixup.run();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_FALSE(targets[0]);
    EXPECT_EQ(targets[1].get(), &b);
    EXPECT_NE(&a, &b);
}

}  // namespace
