// Model files: the conversion into the game's frame, posing by a clip, bad files refused naming
// the file, and models named in scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "GltfFixture.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneReader.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ModelFile.h"

namespace {

// Feeds models built in memory, and the game's own model files, to LoadModelFile and checks the
// result in the game's frame, where glTF's X is mirrored. The first tests check geometry, posing
// and node matrices against values worked out by hand; a table of spoiled fixtures then checks
// what each refusal says. The scene test goes through SceneReader instead, with a temporary data
// folder, so that sharing of models and errors in scene data are seen end to end. The last test
// walks the real data folder and holds its files to the names and sizes it expects.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

const float kHalf = std::sqrt(0.5f);

// Looks a part up by the node that carries it, -1 standing for geometry baked into the model's
// space. A missing part throws, which fails the test with the node's number. The reference points
// into the model, so the model has to outlive it.
const ModelPart& PartOf(const Model& model, int node) {
    for (const ModelPart& part : model.parts)
        if (part.node == node) return part;
    throw std::runtime_error("no part for node " + std::to_string(node));
}

TEST(ModelFile, TurnsGltfIntoTheGameFrameFromBinaryAndEmbeddedJsonAlike) {
    GltfFixture figure = WalkingFigure();
    // The JSON form is passed under the .glb name too, so the loader has to tell the two forms
    // apart by their bytes and not by the extension.
    for (const std::string& bytes : {figure.Glb(), figure.Gltf()}) {
        auto model = LoadModelFile({"models/figure.glb", bytes});
        // ASSERT, not EXPECT: the lines below index both nodes and must not run on a shorter list.
        ASSERT_EQ(model->nodes.size(), 2u);
        EXPECT_EQ(model->nodes[0].name, "Body");
        EXPECT_EQ(model->nodes[1].name, "LegL");
        EXPECT_EQ(model->nodes[1].parent, 0);
        // Node transforms: X of translations negated, rotations (x, -y, -z, w).
        ExpectNear(model->nodes[0].rest.translation, {2, 0, 0});
        // The file's (0, 0.707, 0, 0.707) is +90 degrees about Y; negating y and z gives (0,
        // -0.707, 0, 0.707), which is -90.
        EXPECT_LT(Angle(model->nodes[0].rest.rotation, Quat::AngleAxis(-90, Vec3::Up())), 0.1f);

        // The leg moves, so it keeps its own part; the first corner, at glTF -X, is at game +X.
        const ModelPart& leg = PartOf(*model, 1);
        ASSERT_EQ(leg.vertices.size(), 3u);
        ExpectNear(leg.vertices[0].position, {1, 0, 0});
        EXPECT_EQ(leg.vertices[0].color, (Color{1, 0, 0, 0})) << "rgb and paint mask as written";
        EXPECT_EQ(leg.vertices[1].color, Color::White());
        // Winding kept: counter-clockwise about the outward normal on the game's raw coordinates.
        ASSERT_EQ(leg.indices, (std::vector<uint32_t>{0, 2, 1}));
        // Mirroring X reverses a triangle's turn, so the file's 0, 1, 2 has become 0, 2, 1. The
        // edges are then (-1, 0, 1) and (-1, 1, 0), whose cross product is (-1, -1, -1). Its dot
        // with the mirrored normal, -0.577 on each axis, is about 1.73; with the file's order left
        // alone it would be -1.73.
        Vec3 a = leg.vertices[0].position, b = leg.vertices[2].position, c = leg.vertices[1].position;
        EXPECT_GT(Dot(Cross(b - a, c - a), leg.vertices[0].normal), 0.9f);

        // The body stands still: baked into the model's space through its node transform.
        const ModelPart& body = PartOf(*model, -1);
        // The turn takes (1, 0, 0) to (0, 0, 1), so the corner lands at (2, 0, 1). That is the
        // glTF result (-2, 0, 1) with X negated.
        ExpectNear(body.vertices[0].position, Vec3{2, 0, 0} + Quat::AngleAxis(-90, Vec3::Up()) * Vec3{1, 0, 0});
        EXPECT_GT(model->boundsRadius, 1.0f);
    }
}

// The walk clip has a swing with keys at 0, 0.5 and 1 and a step with keys at 0 and 0.5, both on
// node 1. Sampling at a quarter and at three quarters falls between swing keys, and on either side
// of the step.
TEST(ModelFile, AClipPosesBetweenKeysLoopsAndLeavesOtherNodesAtRest) {
    auto model = LoadModelFile({"models/figure.glb", WalkingFigure().Glb()});
    int walk = model->FindClip("walk");
    ASSERT_GE(walk, 0);
    EXPECT_EQ(model->FindClip("run"), -1);
    const ModelClip& clip = model->clips[static_cast<size_t>(walk)];
    // The clip lasts as long as its longest track: the swing ends at 1, the step already at 0.5.
    EXPECT_FLOAT_EQ(clip.duration, 1);
    // The caller owns the pose buffer and sizes it to one entry per node; Pose and RestPose fill
    // it.
    std::vector<NodePose> pose(model->nodes.size());
    // Times past the duration wrap round, so 1.25 and 7.25 have to give the same pose as 0.25.
    for (double loop : {0.0, 1.0, 7.0}) {
        SCOPED_TRACE(loop);
        model->Pose(clip, loop + 0.25, pose);
        EXPECT_LT(Angle(pose[1].rotation, Quat::AngleAxis(45, Vec3::Right())), 0.5f) << "half way to the quarter turn";
        ExpectNear(pose[1].translation, {0, 0, 0});  // STEP: the first key until the second
        // The same buffer is reused, so what the previous call left in it must not show. Past its
        // last key at 0.5 the step holds that key's value, (1, 0, 0) in the file and (-1, 0, 0)
        // here.
        model->Pose(clip, loop + 0.75, pose);
        EXPECT_LT(Angle(pose[1].rotation, Quat::AngleAxis(45, Vec3::Right())), 0.5f) << "half way back";
        ExpectNear(pose[1].translation, {-1, 0, 0});
        // No channel targets the body, so Pose has to write its rest transform; the buffer did not
        // hold it beforehand.
        ExpectNear(pose[0].translation, model->nodes[0].rest.translation);
    }
    std::vector<Mat4> matrices(model->nodes.size());
    model->RestPose(pose);
    // NodeMatrices carries the parent's transform into the child's. The leg's (-0.5, 1, 0) turns
    // to (0, 1, -0.5) and moves with the body to (2, 1, -0.5).
    model->NodeMatrices(pose, matrices);
    // The leg's rest position (glTF (0.5, 1, 0)) through the turned body.
    ExpectNear(matrices[1].TransformPoint({0, 0, 0}), Vec3{2, 0, 0} + Quat::AngleAxis(-90, Vec3::Up()) * Vec3{-0.5f, 1, 0});
}

TEST(ModelFile, ANodeMatrixIsReadAsItsTransform) {
    GltfFixture f = WalkingFigure();
    // Translation (1, 2, 3), a quarter turn about Y, scale 2: column-major.
    f.gltf["nodes"][0].erase("translation");
    // glTF lets a node have either a matrix or separate translation, rotation and scale, so both
    // of the body's own fields go before the matrix is set.
    f.gltf["nodes"][0].erase("rotation");
    // Read by columns, X goes to (0, 0, -2): the length gives the scale of 2, the direction a turn
    // of +90 degrees about Y. Mirroring X makes that -90 and turns the translation's 1 into -1.
    f.gltf["nodes"][0]["matrix"] = {0, 0, -2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 1, 2, 3, 1};
    auto model = LoadModelFile({"models/m.glb", f.Glb()});
    ExpectNear(model->nodes[0].rest.translation, {-1, 2, 3});
    ExpectNear(model->nodes[0].rest.scale, {2, 2, 2});
    EXPECT_LT(Angle(model->nodes[0].rest.rotation, Quat::AngleAxis(-90, Vec3::Up())), 0.1f);
}

TEST(ModelFile, BadFilesAreRefusedNamingTheFileAndWhatIsWrong) {
    // Builds a fresh figure for each row, so one row's damage cannot reach another. The edits rely
    // on the order in which WalkingFigure adds things: accessor 0 is the positions, sampler 0 the
    // swing and sampler 1 the step.
    auto edited = [](auto edit) {
        GltfFixture f = WalkingFigure();
        edit(f);
        return f;
    };
    // Cutting 40 bytes off the end lands inside the binary chunk, which holds 220 bytes. Keeping
    // only 60 leaves the 12-byte file header, an 8-byte chunk header and 40 bytes of a longer JSON
    // chunk.
    std::string glb = WalkingFigure().Glb();
    const struct {
        const char* name;
        std::string bytes;
        // A fragment to be found in the message, not the whole of it.
        const char* error;
    } cases[] = {
        {"not glTF", "hello", "is not a glTF file"},
        {"truncated binary", glb.substr(0, glb.size() - 40), "is not a valid glTF file"},
        {"truncated JSON chunk", glb.substr(0, 60), "truncated"},
        {"outside buffer", edited([](GltfFixture& f) { f.gltf["buffers"] = {{{"byteLength", 8}, {"uri", "figure.bin"}}}; }).Gltf(),
         "buffers[0] points at an outside file ('figure.bin')"},
        {"outside image", edited([](GltfFixture& f) { f.gltf["images"] = {{{"uri", "../skin.png"}}}; }).Glb(),
         "images[0] points at an outside file"},
        {"positions of two numbers", edited([](GltfFixture& f) { f.gltf["accessors"][0]["type"] = "VEC2"; }).Glb(),
         "POSITION: expected VEC3 elements"},
        {"integer positions", edited([](GltfFixture& f) { f.gltf["accessors"][0]["componentType"] = 5125; }).Glb(),
         "POSITION: expected FLOAT components"},
        {"more vertices than the buffer holds", edited([](GltfFixture& f) { f.gltf["accessors"][0]["count"] = 3000000; }).Glb(),
         "runs past the end of its buffer"},
        {"an index past the last vertex", edited([](GltfFixture& f) {
             // Adds a new index accessor and points the primitive at it; the mesh still has three
             // vertices, so the highest valid index is 2.
             f.gltf["meshes"][0]["primitives"][0]["indices"] = f.Indices({0, 1, 7});
         }).Glb(), "index 7 is past the last vertex (3)"},
        {"a position that is no number", edited([](GltfFixture& f) {
             // The replacement accessor has the right type and count, so only the NaN in its first
             // element can be at fault.
             f.gltf["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = f.Floats({NAN, 0, 0, 0, 1, 0, 0, 0, 1}, "VEC3");
         }).Glb(), "POSITION: element 0 is not a finite number"},
        {"a translation beyond a float", edited([](GltfFixture& f) { f.gltf["nodes"][1]["translation"] = {1e300, 0, 0}; }).Glb(),
         "node 1: translation: not a finite number"},
        {"lines", edited([](GltfFixture& f) { f.gltf["meshes"][0]["primitives"][0]["mode"] = 1; }).Glb(),
         "mode 1 is not triangles"},
        {"no meshes at all", edited([](GltfFixture& f) {
             // Both nodes draw the same mesh, so both have to drop it; either one left would still
             // give triangles.
             f.gltf["nodes"][0].erase("mesh");
             f.gltf["nodes"][1].erase("mesh");
         }).Glb(), "has no triangles"},
        {"a node that is its own child", edited([](GltfFixture& f) { f.gltf["nodes"][1]["children"] = {0}; }).Glb(),
         "node 0 appears twice in the node tree"},
        {"cubic spline keys", edited([](GltfFixture& f) { f.gltf["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; }).Glb(),
         "interpolation 'CUBICSPLINE' (LINEAR or STEP)"},
        {"fewer values than times", edited([](GltfFixture& f) {
             // One VEC3 is appended as the step's output while its input keeps two times.
             f.gltf["animations"][0]["samplers"][1]["output"] = f.Floats({0, 0, 0}, "VEC3");
         }).Glb(), "2 times but 1 values"},
        // Fields of the wrong type, which glTF readers tend to drop without a word.
        {"a translation that is text", edited([](GltfFixture& f) { f.gltf["nodes"][1]["translation"] = "abc"; }).Glb(),
         "nodes[1].translation: expected an array of 3 numbers, not 'abc'"},
        {"a rotation of three numbers", edited([](GltfFixture& f) { f.gltf["nodes"][1]["rotation"] = {0, 0, 0}; }).Gltf(),
         "nodes[1].rotation: expected an array of 4 numbers, not an array of 3"},
        {"a scale with text in it", edited([](GltfFixture& f) { f.gltf["nodes"][0]["scale"] = {1, "2", 1}; }).Glb(),
         "nodes[0].scale: expected an array of 3 numbers, not an array of 3"},
        {"a mesh index that is text", edited([](GltfFixture& f) { f.gltf["nodes"][0]["mesh"] = "0"; }).Glb(),
         "nodes[0].mesh: expected a whole number from 0, not '0'"},
        {"a negative child", edited([](GltfFixture& f) { f.gltf["nodes"][0]["children"] = {-1}; }).Glb(),
         "nodes[0].children: expected an array of whole numbers from 0, not an array of 1"},
        {"a node name that is a number", edited([](GltfFixture& f) { f.gltf["nodes"][0]["name"] = 7; }).Glb(),
         "nodes[0].name: expected a string, not 7"},
        {"an attribute that is text", edited([](GltfFixture& f) {
             // The attributes are checked as one object of numbers, so the message names the
             // object and not the NORMAL entry in it.
             f.gltf["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = "x";
         }).Glb(), "meshes[0].primitives[0].attributes: expected an object of whole numbers from 0, not an object"},
        {"a negative count", edited([](GltfFixture& f) { f.gltf["accessors"][0]["count"] = -3; }).Glb(),
         "accessors[0].count: expected a whole number from 0, not -3"},
        {"a fractional buffer view", edited([](GltfFixture& f) { f.gltf["accessors"][0]["bufferView"] = 0.5; }).Glb(),
         "accessors[0].bufferView: expected a whole number from 0, not 0.5"},
        {"a channel's node that is text", edited([](GltfFixture& f) {
             f.gltf["animations"][0]["channels"][0]["target"]["node"] = "hip";
         }).Glb(), "animations[0].channels[0].target.node: expected a whole number from 0, not 'hip'"},
        {"nodes that are no array", edited([](GltfFixture& f) { f.gltf["nodes"] = {{"a", 1}}; }).Glb(),
         "nodes: expected an array of objects, not an object"},
        // glTF 2.0 only.
        {"version 1.0", edited([](GltfFixture& f) { f.gltf["asset"]["version"] = "1.0"; }).Glb(),
         "asset.version: '1.0' is not supported (glTF 2.0 is read)"},
        {"version 3.0", edited([](GltfFixture& f) { f.gltf["asset"]["version"] = "3.0"; }).Gltf(),
         "asset.version: '3.0' is not supported (glTF 2.0 is read)"},
        {"a version that is a number", edited([](GltfFixture& f) { f.gltf["asset"]["version"] = 2.0; }).Glb(),
         "asset.version: expected a string, not 2.0"},
        {"no version", edited([](GltfFixture& f) { f.gltf["asset"].erase("version"); }).Glb(),
         "asset.version: missing (glTF 2.0 is read)"},
        {"a later version needed", edited([](GltfFixture& f) {
             // minVersion is what decides here: the same version 2.1 with a minVersion of 2.0 is
             // accepted below.
             f.gltf["asset"] = {{"version", "2.1"}, {"minVersion", "2.1"}};
         }).Glb(), "asset.minVersion: '2.1' is not supported (glTF 2.0 is read)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadModelFile({"models/bad.glb", c.bytes});
            ADD_FAILURE() << "read as a model";
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            // rfind with position 0 can match only at the very start, so this checks that the
            // message begins with the file's name.
            EXPECT_EQ(what.rfind("'models/bad.glb': ", 0), 0u) << what;
            EXPECT_NE(what.find(c.error), std::string::npos) << what;
        }
    }
    // A later 2.x that asks for no more than 2.0 is read, as glTF wants.
    EXPECT_NO_THROW(LoadModelFile({"models/later.glb", edited([](GltfFixture& f) {
                                       f.gltf["asset"] = {{"version", "2.1"}, {"minVersion", "2.0"}};
                                   }).Glb()}));
}

TEST(ModelFile, SceneDataNamesModelsThatObjectsShareAndABadOneIsADataError) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of one another's folder.
    fs::path folder = fs::path(::testing::TempDir()) / ("sr_model_scene_" + std::to_string(getpid()));
    fs::create_directories(folder / "scenes");
    fs::create_directories(folder / "models");
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before anything reads them. Binary mode keeps the .glb bytes unchanged.
    auto write = [&](const std::string& path, const std::string& bytes) { std::ofstream(folder / path, std::ios::binary) << bytes; };
    write("roster.json", R"({"scenes": ["S"]})");
    write("models/figure.glb", WalkingFigure().Glb());
    // Starts with the glTF magic but is 11 bytes long, one short of the 12-byte header, so it is
    // refused as a truncated binary and not as an unknown format.
    write("models/broken.glb", "glTF broken");
    ComponentRegistry registry;
    // The registered names are the ones the scene's "type" fields use.
    registry.Register<MeshDrawer>("MeshDrawer");
    registry.Register<Animator>("Animator");
    Assets assets{std::make_shared<DesktopDataFiles>(folder.string())};
    assets.RegisterKind<Model>(LoadModelFile);
    SceneReader reader(registry, assets);

    write("scenes/S.scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "MeshDrawer", "mesh": "models/figure.glb", "farMesh": "box", "farShare": 0.1}]},
        {"name": "B", "components": [{"type": "MeshDrawer", "mesh": "models/figure.glb"},
                                     {"type": "Animator", "parameters": {"walk": true, "wave": false}}]},
        {"name": "C", "components": [{"type": "MeshDrawer", "mesh": "sphere"}]}]})");
    Scene scene("S");
    reader.BuildScene("S", scene);
    auto drawer = [&](size_t i) { return scene.roots()[i]->FindComponent<MeshDrawer>(); };
    // Later lines dereference this model, so the test stops here if it is empty.
    ASSERT_TRUE(drawer(0)->mesh.model);
    // Compares the pointers, not the contents: two equal copies would fail.
    EXPECT_EQ(drawer(0)->mesh.model, drawer(1)->mesh.model) << "one loaded model for every object naming the file";
    EXPECT_EQ(drawer(0)->farMesh.name, "box");
    EXPECT_FLOAT_EQ(drawer(0)->farShare, 0.1f);
    EXPECT_FALSE(drawer(2)->mesh.model);
    const auto* animator = scene.roots()[1]->FindComponent<Animator>();
    EXPECT_TRUE(animator->Flag("walk")) << "a figure may start walking";
    // "walk" is set and is the figure's only clip, at index 0; "wave" is off and names no clip in
    // it.
    EXPECT_EQ(animator->ClipFor(*drawer(1)->mesh.model), 0);

    // A name is a built-in mesh or a model file of the data folder; anything else would draw nothing.
    const std::string accepted = "expected a built-in mesh (box, sphere, cylinder, capsule, plane) or a model file of "
                                 "the data folder (.glb, .gltf), not ";
    // "none" is listed for farMesh only; as a mesh it is one of the refused names below.
    const std::string farAccepted = "expected a built-in mesh (box, sphere, cylinder, capsule, plane, none) or a model "
                                    "file of the data folder (.glb, .gltf), not ";
    // The value is pasted into the scene as JSON, so strings carry their own quotes and a bare 7
    // can be tried. '../../outside.glb' ends like a model file and is refused for its path, while
    // '../../../etc/passwd' is already refused as a name.
    const struct {
        std::string field, value, error;  // value: JSON
    } cases[] = {
        {"mesh", R"("models/broken.glb")", "/mesh: 'models/broken.glb': is a truncated glTF binary"},
        {"mesh", R"("models/missing.glb")", "/mesh: 'models/missing.glb': no such file"},
        {"mesh", R"("models/pine.gbl")", "/mesh: " + accepted + "'models/pine.gbl'"},
        {"mesh", R"("cube")", "/mesh: " + accepted + "'cube'"},
        {"mesh", R"("Box")", "/mesh: " + accepted + "'Box'"},
        {"mesh", R"("none")", "/mesh: " + accepted + "'none'"},
        {"mesh", R"("../../../etc/passwd")", "/mesh: " + accepted + "'../../../etc/passwd'"},
        {"mesh", R"("../../outside.glb")", "/mesh: '../../outside.glb': is not a path inside the data folder"},
        {"mesh", "7", "/mesh: " + accepted + "number"},
        {"farMesh", R"("nothing")", "/farMesh: " + farAccepted + "'nothing'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field + " " + c.value);
        // The one scene file is overwritten for each row, so the reader has to read it again on
        // each build.
        write("scenes/S.scene.json",
              R"({"objects": [{"name": "A", "components": [{"type": "MeshDrawer", ")" + c.field + R"(": )" + c.value + "}]}]}");
        // A new scene per row, so nothing left from a build that threw partway is carried into the
        // next.
        Scene staging("S");
        try {
            reader.BuildScene("S", staging);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            // The error gives the scene file and then the JSON path down to the field, as in
            // /objects/0/components/0/mesh.
            EXPECT_NE(std::string(e.what()).find("scenes/S.scene.json: /objects/0/components/0" + c.error), std::string::npos)
                << e.what();
        }
    }
    fs::remove_all(folder);
}

}  // namespace

namespace {

// The lowest and highest point of the model at rest.
std::pair<float, float> RestHeights(const Model& model) {
    std::vector<NodePose> pose(model.nodes.size());
    std::vector<Mat4> matrices(model.nodes.size());
    model.RestPose(pose);
    model.NodeMatrices(pose, matrices);
    // The limits start beyond any real height, so the first vertex replaces both. A model without
    // vertices would return them as they are.
    float lowest = 1e30f, highest = -1e30f;
    for (const ModelPart& part : model.parts)
        for (const ModelVertex& v : part.vertices) {
            // Vertices of a part with a node are in that node's space and need its matrix; those
            // of a part with node -1 are in the model's space already.
            float y = part.node >= 0 ? matrices[static_cast<size_t>(part.node)].TransformPoint(v.position).y : v.position.y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    return {lowest, highest};
}

// The game's own models keep to the format: every file loads; a passenger has its jointed nodes
// and its walk; a standing model stands on its origin's ground.
TEST(GameModels, EveryModelLoadsAndTheFiguresHaveTheirJointsAndWalk) {
    namespace fs = std::filesystem;
    DesktopDataFiles files(std::string(SR_SOURCE_DIR) + "/data");
    int count = 0;
    const fs::path models = files.folder() + "/models";
    for (const auto& entry : fs::recursive_directory_iterator(models)) {  // the town's blocks in models/town
        if (entry.path().extension() != ".glb") continue;
        // Rebuilt relative to the data folder with forward slashes, the form in which scene data
        // names a model.
        std::string path = "models/" + fs::relative(entry.path(), models).generic_string();
        SCOPED_TRACE(path);
        std::shared_ptr<Model> model;
        // ASSERT because the model stays null if loading throws, and the checks below dereference
        // it.
        ASSERT_NO_THROW(model = LoadModelFile(files.Read(path)));
        ++count;
        EXPECT_FALSE(model->parts.empty());
        // A wheel is centred on its axle, a seated figure's origin is the seat under its hips.
        if (path.find("wheel") == std::string::npos && path.find("seated") == std::string::npos) {
            EXPECT_GE(RestHeights(*model).first, -0.01f) << "nothing below the ground";
        }
    }
    // Without this an empty models folder would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
    auto person = LoadModelFile(files.Read("models/person.glb"));
    for (const char* joint : {"Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"}) {
        EXPECT_TRUE(std::any_of(person->nodes.begin(), person->nodes.end(), [&](const ModelNode& n) { return n.name == joint; }))
            << joint;
    }
    // The highest point has to lie between 1.6 and 1.9.
    EXPECT_NEAR(RestHeights(*person).second, 1.75f, 0.15f);
    // FindClip gives -1 for a missing clip, which cast to size_t below would index far outside the
    // clips.
    ASSERT_GE(person->FindClip("walk"), 0);
    EXPECT_NEAR(person->clips[static_cast<size_t>(person->FindClip("walk"))].duration, 1.0f, 0.5f);
}

}  // namespace
