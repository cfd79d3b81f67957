// Scene data of arbitrary bytes: a scene, prefab, resource or roster file read with the game's
// components and assets. The first byte picks which file the rest replaces (see Kind); what follows
// a NUL byte, if any, is a second file, prefabs/Extra.prefab.json, that the first may instance.
// Every other file comes from the game's data folder. A DataError is the expected answer to bad data;
// any other exception, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneReader.h"

namespace {

enum Kind : uint8_t { kScene, kPrefab, kResource, kRoster, kKinds };

// The game's data folder with some files replaced in memory.
class OverlaidFiles final : public DataFiles {
public:
    explicit OverlaidFiles(const DataFiles& base) : base_(base) {}
    std::map<std::string, std::string, std::less<>> replaced;

    DataFile Read(std::string_view path) const override {
        CheckPath(path);
        if (auto it = replaced.find(path); it != replaced.end()) return {it->first, it->second};
        return base_.Read(path);
    }

private:
    const DataFiles& base_;
};

struct Fixture {
    DesktopDataFiles folder{SR_DATA_DIR};
    std::shared_ptr<OverlaidFiles> files = std::make_shared<OverlaidFiles>(folder);
    ComponentRegistry registry;
    Assets assets{files};  // shared by every input: pictures and sounds are not what is fuzzed
    Engine engine;
    Fixture() {
        RegisterGameComponents(registry);
        RegisterGameAssets(assets);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    if (size == 0) return 0;
    const auto kind = static_cast<Kind>(data[0] % kKinds);
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto& replaced = fixture.files->replaced;
    replaced.clear();
    if (size_t nul = bytes.find('\0'); nul != std::string::npos) {
        replaced["prefabs/Extra.prefab.json"] = bytes.substr(nul + 1);
        bytes.resize(nul);
    }
    try {
        Scene staging("Fuzz");
        switch (kind) {
            case kScene: {
                replaced["scenes/1.scene.json"] = bytes;
                SceneReader(fixture.registry, fixture.assets).BuildScene("1", staging);
                break;
            }
            case kPrefab: {
                replaced["prefabs/Fuzz.prefab.json"] = bytes;
                replaced["scenes/1.scene.json"] = R"({"objects": [{"prefab": "Fuzz"}, {"prefab": "Fuzz", "name": "B"}]})";
                SceneReader(fixture.registry, fixture.assets).BuildScene("1", staging);
                break;
            }
            case kResource: {
                replaced["resources/Fuzz.json"] = bytes;
                SceneReader(fixture.registry, fixture.assets).BuildResource("Fuzz", staging);
                break;
            }
            case kRoster: {
                replaced["roster.json"] = bytes;
                SceneReader reader(fixture.registry, fixture.assets);
                for (const std::string& name : reader.roster()) {
                    if (reader.BuildIndexOf(name) < 0) __builtin_trap();
                    try {
                        reader.BuildScene(name, staging);
                    } catch (const DataError&) {
                    }
                }
                break;
            }
            case kKinds: break;
        }
    } catch (const DataError&) {
    }
    return 0;
}
