/*
 * Builds scene objects from the JSON files of scenes, resources and prefabs. Each file is built
 * with its own LoadContext: objects are created depth first, then the fixups run, so references
 * are looked up from that file's base. A prefab instance is finished this way before the outer
 * file's overrides and children are applied to it. The mutex guards the prefetched and cached
 * documents, but instancing_, the stack of prefabs being built, has no lock, so a reader can serve
 * one build at a time. A failure is thrown and leaves the objects made so far in the scene passed
 * in.
 */
#include "platform/data/SceneReader.h"

#include <algorithm>


namespace {
const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
const char* const kInstanceKeys[] = {"prefab", "name", "tag", "active", "position", "rotation", "scale", "overrides",
                                     "children"};

// References inside a prefab or resource: paths from its root, "." for the root itself.
std::function<SceneObject*(const std::string&)> FromRoot(SceneObject*& root) {
    // Captures the caller's variable, not its value, since the context is made before the root
    // exists. The lookup finds nothing until the variable is set, and the variable must outlive
    // the context.
    return [&root](const std::string& path) -> SceneObject* {
        if (path == ".") return root;
        Transform* t = root ? root->transform().Find(path) : nullptr;
        return t ? &t->sceneObject() : nullptr;
    };
}

template <size_t N>
bool Known(const std::string& key, const char* const (&keys)[N]) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}
}  // namespace

SceneReader::SceneReader(const ComponentRegistry& registry, Assets& assets) : registry_(registry), assets_(assets) {
    auto roster = Parse("roster.json");
    if (!roster->is_object() || !roster->contains("scenes") || !(*roster)["scenes"].is_array())
        throw DataError("roster.json", "", "expected {\"scenes\": [names in build order]}");
    for (size_t i = 0; i < (*roster)["scenes"].size(); ++i) {
        const auto& name = (*roster)["scenes"][i];
        if (!name.is_string() || name.get<std::string>().empty())
            throw DataError("roster.json", "/scenes/" + std::to_string(i), "expected a scene name");
        // The position in the array becomes the build index: for ["Menu", "Level1"], Level1 gets
        // 1.
        roster_.push_back(name.get<std::string>());
    }
}

int SceneReader::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < roster_.size(); ++i)
        if (roster_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneReader::NameAtBuildIndex(int index) const {
    return index >= 0 && index < static_cast<int>(roster_.size()) ? roster_[index] : std::string();
}

// Locks nothing and changes no member, so Prefetch can run it on another thread and ReadFile can
// call it without the mutex.
std::shared_ptr<const nlohmann::json> SceneReader::Parse(const std::string& relativePath) const {
    DataFile file;
    try {
        file = assets_.files().Read(relativePath);
    } catch (const DataFileError& e) {
        throw DataError(relativePath, "", "cannot read the file (" + e.problem() + ")");
    }
    try {
        return std::make_shared<const Json>(Json::parse(file.bytes, nullptr, true, /*ignore_comments=*/true));
    } catch (const Json::exception& e) {  // parse errors, and numbers too large for any type
        throw DataError(relativePath, "", std::string("not valid JSON: ") + e.what());
    }
}

void SceneReader::Prefetch(std::string_view name) {
    std::string path = "scenes/" + std::string(name) + ".scene.json";
    std::lock_guard lock(mutex_);
    if (prefetched_.count(path)) return;
    // An error in the background parse stays in the future until ReadFile collects it, so a scene
    // that is never built reports none. The task uses this, so the reader has to outlive it.
    prefetched_[path] = std::async(std::launch::async, [this, path] { return Parse(path); }).share();
}

std::shared_ptr<const nlohmann::json> SceneReader::ReadFile(const std::string& relativePath) {
    std::shared_future<std::shared_ptr<const Json>> pending;
    {
        std::lock_guard lock(mutex_);
        if (auto it = prefetched_.find(relativePath); it != prefetched_.end()) {
            // The future is copied out and waited for after the lock is released; waiting inside
            // would hold up other threads that prefetch or read. get() rethrows what the parse
            // threw.
            pending = it->second;
            prefetched_.erase(it);  // read anew next time, so edited data is picked up
        } else if (auto cached = prefabCache_.find(relativePath); cached != prefabCache_.end()) {
            return cached->second;
        }
    }
    if (pending.valid()) return pending.get();
    auto parsed = Parse(relativePath);
    // Only prefabs are kept; scenes and resources are not. Two threads that miss the same prefab
    // together both parse it, and the later result replaces the earlier.
    if (relativePath.starts_with("prefabs/")) {
        std::lock_guard lock(mutex_);
        prefabCache_[relativePath] = parsed;
    }
    return parsed;
}

void SceneReader::RunFixups(LoadContext& ctx) {
    // Fixups may add more (none do today); run by index.
    for (size_t i = 0; i < ctx.fixups.size(); ++i) ctx.fixups[i].run();
    ctx.fixups.clear();
}

void SceneReader::BuildScene(std::string_view name, Scene& staging) {
    // Only the scene asked for must be in the roster; included scenes need just their file.
    if (BuildIndexOf(name) < 0) throw DataError("roster.json", "/scenes", "no scene named '" + std::string(name) + "'");
    std::vector<std::string> including;
    BuildSceneFile(std::string(name), staging, including);
}

void SceneReader::BuildSceneFile(const std::string& name, Scene& staging, std::vector<std::string>& including) {
    std::string file = "scenes/" + name + ".scene.json";
    auto json = ReadFile(file);
    LoadContext ctx{file, "", assets_, registry_, [&staging](const std::string& path) { return staging.FindPath(path); }, {}};
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array())
        ctx.Fail("expected {\"objects\": [...]}");
    // This list holds the chain of scenes being opened, not all scenes seen. If A includes B and B
    // includes A, the list is [A, B] when A turns up again, and it is refused. If A includes B and
    // C, and both include D, D is built twice.
    including.push_back(name);
    if (json->contains("include")) {
        PointerScope scope(ctx, "include");
        const auto& list = (*json)["include"];
        if (!list.is_array()) ctx.Fail("expected a list of scene names");
        for (size_t i = 0; i < list.size(); ++i) {
            PointerScope item(ctx, std::to_string(i));
            if (!list[i].is_string()) ctx.Fail("expected a scene name");
            std::string included = list[i].get<std::string>();
            if (std::find(including.begin(), including.end(), included) != including.end())
                ctx.Fail("scene '" + included + "' would include itself");
            // The included scene is built and its fixups run before this scene's own objects are
            // made, so this scene can refer to its objects but not the reverse.
            BuildSceneFile(included, staging, including);
        }
    }
    including.pop_back();
    PointerScope scope(ctx, "objects");
    const auto& objects = (*json)["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        PointerScope item(ctx, std::to_string(i));
        BuildObject(objects[i], staging, nullptr, ctx);
    }
    RunFixups(ctx);
}

SceneObject& SceneReader::BuildResource(std::string_view name, Scene& staging) {
    std::string file = "resources/" + std::string(name) + ".json";
    auto json = ReadFile(file);
    // Stays null until BuildObject returns, so the fixups, which look paths up from it, have to
    // run after the assignment.
    SceneObject* root = nullptr;
    LoadContext ctx{file, "", assets_, registry_, FromRoot(root), {}};
    if (!json->is_object() || !json->contains("object")) ctx.Fail("expected {\"object\": {...}}");
    PointerScope scope(ctx, "object");
    root = &BuildObject((*json)["object"], staging, nullptr, ctx);
    RunFixups(ctx);
    return *root;
}

SceneObject& SceneReader::BuildObject(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    if (j.contains("prefab")) return BuildPrefabInstance(j, scene, parent, ctx);
    for (auto& [key, value] : j.items())
        if (!Known(key, kObjectKeys)) ctx.Fail("unknown key '" + key + "' of an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        PointerScope scope(ctx, "name");
        ctx.Fail("expected a non-empty name");
    }
    SceneObject& object = scene.CreateObject(j["name"].get<std::string>(), parent);
    ApplyObjectFields(j, object, ctx, false);
    if (j.contains("components")) {
        PointerScope scope(ctx, "components");
        AddComponents(j["components"], object, ctx);
    }
    if (j.contains("children")) {
        PointerScope scope(ctx, "children");
        if (!j["children"].is_array()) ctx.Fail("expected an array of objects");
        for (size_t i = 0; i < j["children"].size(); ++i) {
            PointerScope item(ctx, std::to_string(i));
            BuildObject(j["children"][i], scene, &object.transform(), ctx);
        }
    }
    return object;
}

SceneObject& SceneReader::BuildPrefabInstance(const Json& j, Scene& scene, Transform* parent, LoadContext& ctx) {
    for (auto& [key, value] : j.items())
        if (!Known(key, kInstanceKeys)) ctx.Fail("unknown key '" + key + "' of a prefab instance");
    if (!j["prefab"].is_string()) {
        PointerScope scope(ctx, "prefab");
        ctx.Fail("expected a prefab name");
    }
    std::string file = "prefabs/" + j["prefab"].get<std::string>() + ".prefab.json";
    // Each instance starts a fresh context with nesting at 0, so the limit on JSON depth cannot
    // stop prefabs that contain one another; this stack does. If a holds b and b holds a, the
    // second a finds its file in [a, b] and fails with the chain a > b > a.
    if (std::find(instancing_.begin(), instancing_.end(), file) != instancing_.end() ||
        instancing_.size() >= kMaxPrefabNesting) {
        PointerScope scope(ctx, "prefab");
        std::string chain;
        for (const std::string& outer : instancing_) chain += outer + " > ";
        ctx.Fail((instancing_.size() >= kMaxPrefabNesting ? "prefabs nested deeper than " +
                                                                std::to_string(kMaxPrefabNesting) + " levels: "
                                                          : std::string("the prefab includes itself: ")) +
                 chain + file);
    }
    std::shared_ptr<const Json> prefab;
    try {
        prefab = ReadFile(file);
    } catch (const DataError& e) {
        PointerScope scope(ctx, "prefab");
        ctx.Fail(std::string("cannot use prefab: ") + e.what());
    }
    // The prefab's own objects are read with its file and with references from its root.
    SceneObject* root = nullptr;
    LoadContext inner{file, "/object", assets_, registry_, FromRoot(root), {}};
    if (!prefab->is_object() || !prefab->contains("object")) inner.Fail("expected {\"object\": {...}}");
    instancing_.push_back(file);
    try {
        root = &BuildObject((*prefab)["object"], scene, parent, inner);
    } catch (...) {
        // The reader can be used again after a failed build; a file left on the stack would make
        // its next instance look like a prefab including itself.
        instancing_.pop_back();
        throw;
    }
    // Popped before the children below are built: they come from the outer file and may use the
    // same prefab again.
    instancing_.pop_back();
    // Has to come before the overrides. Run later, these fixups would put the prefab's references
    // over overridden ones, look up inner paths after a rename, and could write to vector elements
    // that an override had freed.
    RunFixups(inner);

    ApplyObjectFields(j, *root, ctx, true);
    if (j.contains("overrides")) {
        PointerScope scope(ctx, "overrides");
        if (!j["overrides"].is_object()) ctx.Fail("expected {\"inner/path\": {...}}");
        // Paths that differ in spelling ("" and ".", "C" and "C/") may name one object: one patch each.
        std::map<const Transform*, std::string> patched;
        for (auto& [path, patch] : j["overrides"].items()) {
            PointerScope item(ctx, path);
            Transform* target = path == "." ? &root->transform() : root->transform().Find(path);
            if (!target) ctx.Fail("the prefab has no object '" + path + "'");
            // emplace leaves an existing entry alone, so on a clash earlier still holds the path
            // that patched the object first.
            if (auto [earlier, added] = patched.emplace(target, path); !added)
                ctx.Fail("names the same object as the override '" + earlier->second + "'");
            if (!patch.is_object()) ctx.Fail("expected an object patch");
            // An override may rename, retag or move an object but not give it children; these go
            // in the instance's own list, under the root.
            for (auto& [key, value] : patch.items())
                if (!Known(key, kObjectKeys) || key == "children") ctx.Fail("unknown key '" + key + "' of an override");
            ApplyObjectFields(patch, target->sceneObject(), ctx, true);
            if (!patch.contains("components")) continue;
            PointerScope comps(ctx, "components");
            if (!patch["components"].is_object()) ctx.Fail("expected {\"Type\": {field: value}}");
            for (auto& [typeName, fields] : patch["components"].items()) {
                PointerScope typeScope(ctx, typeName);
                const ComponentType* type = registry_.Find(typeName);
                Component* component = nullptr;
                // The loop does not stop at a match, so with several components of one type the
                // last is patched.
                for (auto& c : target->sceneObject().components())
                    if (c->typeName() == typeName) component = c.get();
                if (!type || !component) ctx.Fail("object '" + path + "' has no component " + typeName);
                // Read with the outer context: a reference in an override is a path from the outer
                // file's base, not from the prefab's root, and is resolved with that file's
                // fixups.
                ApplyComponentFields(fields, *component, *type, ctx);
            }
        }
    }
    if (j.contains("children")) {
        PointerScope scope(ctx, "children");
        if (!j["children"].is_array()) ctx.Fail("expected an array of objects");
        for (size_t i = 0; i < j["children"].size(); ++i) {
            PointerScope item(ctx, std::to_string(i));
            BuildObject(j["children"][i], scene, &root->transform(), ctx);
        }
    }
    return *root;
}

// Sets only the fields present, so an instance or override keeps the rest of what the prefab gave.
// The flag lets a name through; a plain object already got its name when it was created.
void SceneReader::ApplyObjectFields(const Json& j, SceneObject& object, LoadContext& ctx, bool isPrefabInstance) {
    if (isPrefabInstance && j.contains("name")) {
        PointerScope scope(ctx, "name");
        std::string name;
        ReadValue(j["name"], name, ctx);
        if (name.empty()) ctx.Fail("expected a non-empty name");
        object.SetName(name);
    }
    if (j.contains("tag")) {
        PointerScope scope(ctx, "tag");
        std::string tag;
        ReadValue(j["tag"], tag, ctx);
        object.SetTag(tag);
    }
    if (j.contains("active")) {
        PointerScope scope(ctx, "active");
        bool active = true;
        ReadValue(j["active"], active, ctx);
        object.SetActive(active);
    }
    Vec3 v;
    if (j.contains("position")) {
        PointerScope scope(ctx, "position");
        ReadValue(j["position"], v, ctx);
        object.transform().SetLocalPosition(v);
    }
    if (j.contains("rotation")) {
        PointerScope scope(ctx, "rotation");
        ReadValue(j["rotation"], v, ctx);
        object.transform().SetLocalEulerAngles(v);
    }
    if (j.contains("scale")) {
        PointerScope scope(ctx, "scale");
        ReadValue(j["scale"], v, ctx);
        object.transform().SetLocalScale(v);
    }
}

void SceneReader::AddComponents(const Json& list, SceneObject& object, LoadContext& ctx) {
    if (!list.is_array()) ctx.Fail("expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        PointerScope item(ctx, std::to_string(i));
        const auto& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            ctx.Fail("expected {\"type\": name, field: value, ...}");
        const ComponentType* type = registry_.Find(c["type"].get<std::string>());
        if (!type) {
            PointerScope scope(ctx, "type");
            ctx.Fail("unknown component type '" + c["type"].get<std::string>() + "'");
        }
        Component& component = object.Attach(type->create(), type->name, type->callbackMask);
        ApplyComponentFields(c, component, *type, ctx);
    }
}

// Serves both new components and overrides: fields not named keep their values.
void SceneReader::ApplyComponentFields(const Json& j, Component& component, const ComponentType& type,
                                       LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected {field: value}");
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        PointerScope scope(ctx, key);
        // Handled ahead of the field table because every component has this switch; a table entry
        // with the same name would not be reached.
        if (key == "enabled") {
            bool enabled = true;
            ReadValue(value, enabled, ctx);
            component.SetEnabled(enabled);
            continue;
        }
        auto field = type.fields.find(key);
        if (field == type.fields.end()) ctx.Fail("unknown field '" + key + "' of " + type.name);
        field->second(component, value, ctx);
    }
}
