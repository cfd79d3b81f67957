// The model tools' check (tools/model_check) on the models as the engine reads them: the game's
// own models pass with their extents, and each kind of bad model is refused naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "../platform/render/GltfFixture.h"
#include "ModelCheck.h"
#include "platform/data/DataFiles.h"
#include "platform/render/ModelFile.h"

namespace {

TEST(ModelCheck, TheGameModelsPassWithTheirExtentAndTheFiguresWithTheirWalk) {
    namespace fs = std::filesystem;
    DesktopDataFiles files(std::string(SR_SOURCE_DIR) + "/data");
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(files.folder() + "/models")) {
        if (entry.path().extension() != ".glb") continue;
        // Relative to the data folder and with forward slashes on every platform, the same form as
        // the literal path read below.
        std::string path = fs::relative(entry.path(), files.folder()).generic_string();
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(CheckModel(*LoadModelFile(files.Read(path))));
        ++count;
    }
    // Without this count, an empty models folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 16);
    ModelReport person = CheckModel(*LoadModelFile(files.Read("models/person.glb")));
    EXPECT_EQ(person.clips, std::vector<std::string>{"walk"});
    // The figure stands on its origin: the lowest point is at y = 0, so its height is simply
    // max.y.
    EXPECT_NEAR(person.min.y, 0, 1e-4);
    EXPECT_NEAR(person.max.y, 1.75f, 0.01f);
    EXPECT_GT(person.triangles, 100u);
}

// One triangle at glTF z = 0, facing +Z (counter-clockwise), with the given normal and colour.
std::string Triangle(std::vector<float> normal, std::vector<float> colour, bool walk = false,
                     std::vector<float> corner = {0, 1, 0}) {
    GltfFixture f;
    std::vector<float> normals;
    std::vector<float> colours;
    // All three corners get the same normal and colour, so a bad value applies to the whole
    // triangle.
    for (int k = 0; k < 3; ++k) {
        normals.insert(normals.end(), normal.begin(), normal.end());
        colours.insert(colours.end(), colour.begin(), colour.end());
    }
    // With the default corner the edges are (1,0,0) and (0,1,0), whose cross product is (0,0,1). A
    // normal of (0,0,1) therefore agrees with the winding and (0,0,-1) contradicts it. Moving the
    // corner to (2,0,0) puts all three points on one line, which leaves no area.
    int mesh = f.Mesh({0, 0, 0, 1, 0, 0, corner[0], corner[1], corner[2]}, normals, colours, {0, 1, 2});
    f.gltf["nodes"] = {{{"name", "Part"}, {"mesh", mesh}}};
    f.gltf["scenes"] = {{{"nodes", {0}}}};
    if (walk) {  // a step that never comes back
        int times = f.Floats({0, 1}, "SCALAR");
        // Two keys, at times 0 and 1: the node starts at the origin and ends 0.1 up the y axis, so
        // the last pose differs from the first.
        int moves = f.Floats({0, 0, 0, 0, 0.1f, 0}, "VEC3");
        f.gltf["animations"] = {{{"name", "walk"},
                                 {"samplers", {{{"input", times}, {"output", moves}}}},
                                 {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}};
    }
    return f.Glb();
}

TEST(ModelCheck, EachKindOfBadModelIsRefusedNamingWhatIsWrong) {
    // The baseline for the table: the same helper with sound values passes, so a refusal below
    // comes from the argument that was changed.
    EXPECT_NO_THROW(CheckModel(*LoadModelFile({"models/good.glb", Triangle({0, 0, 1}, {1, 1, 1, 1})})));
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"facing inward", Triangle({0, 0, -1}, {1, 1, 1, 1}), "faces inward"},
        {"without area", Triangle({0, 0, 1}, {1, 1, 1, 1}, false, {2, 0, 0}), "has no area"},
        {"half painted", Triangle({0, 0, 1}, {1, 1, 1, 0.5f}), "paint mask"},
        {"a colour past 1", Triangle({0, 0, 1}, {1.5f, 1, 1, 0}), "colour out of 0..1"},
        {"a walk that does not loop", Triangle({0, 0, 1}, {1, 1, 1, 1}, true), "does not close the loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            CheckModel(*LoadModelFile({"models/bad.glb", c.bytes}));
            // Reached only when the check returned without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            // Looks for the phrase anywhere in the message, so the rest of the wording may change.
            // Loading is inside the try as well, so a model that fails there for another reason
            // does not count as the expected refusal.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
