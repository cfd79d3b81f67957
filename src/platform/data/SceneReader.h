// Scenes, prefabs and resource templates read from the data folder:
//   roster.json                    {"scenes": ["Start", "Main", "levels", "1", "scene2"]}: build order
//   scenes/<name>.scene.json       {"objects": [object, ...]}, optionally "include": ["other scene", ...]:
//                                  the objects of those scene files are built first (a scene that
//                                  shares another's world and adds its own objects)
//   prefabs/<name>.prefab.json     {"object": object}, instanced with {"prefab": "name", ...overrides}
//   resources/<name>.json          {"object": object}, for Engine::Spawn
// An object is {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
// "components": [{"type": "LevelManager", field: value, ...}], "children": [object, ...]}.
// A prefab instance may set name, tag, active, position, rotation and scale, add "children" and
// patch its inner objects through "overrides": {"inner/path": {"active": false,
// "components": {"Type": {field: value}}}}. References are slash-joined object paths: from the
// scene root in scene files, from the prefab's (or resource's) root in those files ("." is the root).
// Files are JSON with comments. Every error names the file, the JSON pointer and what was expected.
#pragma once

#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"

class SceneReader : public SceneSource {
public:
    // Reads every file through assets.files(). Reads the roster at once; throws DataError when it
    // is missing or malformed.
    SceneReader(const ComponentRegistry& registry, Assets& assets);

    int BuildIndexOf(std::string_view name) const override;
    std::string NameAtBuildIndex(int index) const override;
    void BuildScene(std::string_view name, Scene& staging) override;
    SceneObject& BuildResource(std::string_view name, Scene& staging) override;

    // Starts reading a scene file on a worker thread; BuildScene then uses what it read.
    void Prefetch(std::string_view name) override;
    const std::vector<std::string>& roster() const { return roster_; }

private:
    struct Build;
    using Json = nlohmann::json;
    std::shared_ptr<const Json> ReadFile(const std::string& relativePath);
    std::shared_ptr<const Json> Parse(const std::string& relativePath) const;
    // `including`: the scenes whose files are being built, to refuse one that includes itself.
    void BuildSceneFile(const std::string& name, Scene& staging, std::vector<std::string>& including);
    SceneObject& BuildObject(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx);
    SceneObject& BuildPrefabInstance(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx);
    void ApplyObjectFields(const Json& j, SceneObject& object, LoadContext& ctx, bool isPrefabInstance);
    void AddComponents(const Json& list, SceneObject& object, LoadContext& ctx);
    void ApplyComponentFields(const Json& j, Component& component, const ComponentType& type, LoadContext& ctx);
    static void RunFixups(LoadContext& ctx);

    const ComponentRegistry& registry_;
    Assets& assets_;
    std::vector<std::string> roster_;
    std::mutex mutex_;
    std::map<std::string, std::shared_future<std::shared_ptr<const Json>>> prefetched_;
    std::map<std::string, std::shared_ptr<const Json>> prefabCache_;
    // Prefab files being instanced, outermost first: a prefab may not include itself.
    static constexpr size_t kMaxPrefabNesting = 16;
    std::vector<std::string> instancing_;
};
