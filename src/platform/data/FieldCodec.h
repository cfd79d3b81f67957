// Reading scene-configured field values from JSON, one overload per field type. Object and
// component references are recorded and resolved once the whole scene (or prefab) is built.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "platform/data/DataError.h"
#include "platform/data/EventList.h"

class ComponentRegistry;

// A reference set once the whole scene (or prefab) is built; `target` is the field it sets.
struct Fixup {
    const void* target;
    std::function<void()> run;
};

struct LoadContext {
    // Deeper data is refused with an error rather than read by ever deeper recursion.
    static constexpr int kMaxNesting = 64;

    std::string file;
    std::string pointer;  // JSON pointer of the value being read
    Assets& assets;
    const ComponentRegistry& registry;
    // Finds an object by path relative to the current base (scene root or prefab root).
    std::function<SceneObject*(const std::string&)> resolve;
    std::vector<Fixup> fixups;
    int nesting = 0;  // JSON levels below the file's root (or the prefab instance's)

    [[noreturn]] void Fail(const std::string& problem) const { throw DataError(file, pointer, problem); }
    SceneObject& ResolveOrFail(const std::string& path) const;
    // Forgets the fixups of fields in [begin, end): storage a second read of the field is about to replace.
    void DropFixupsWithin(const void* begin, const void* end);
};

// Appends to the context's JSON pointer for the life of the scope; refuses data nested too deep.
class PointerScope {
public:
    PointerScope(LoadContext& ctx, const std::string& key) : ctx_(ctx), size_(ctx.pointer.size()) {
        ctx.pointer += "/" + key;
        if (++ctx.nesting > LoadContext::kMaxNesting) {
            --ctx.nesting;
            ctx.Fail("nested deeper than " + std::to_string(LoadContext::kMaxNesting) + " levels");
        }
    }
    ~PointerScope() {
        --ctx_.nesting;
        ctx_.pointer.resize(size_);
    }

private:
    LoadContext& ctx_;
    size_t size_;
};

void ReadValue(const nlohmann::json& j, bool& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, int& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, float& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, double& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, std::string& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, std::map<std::string, bool, std::less<>>& out, LoadContext& ctx);  // {"walk": true}
void ReadValue(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, Color& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, EventList& out, LoadContext& ctx);

template <class E>
    requires std::is_enum_v<E>
void ReadValue(const nlohmann::json& j, E& out, LoadContext& ctx) {
    int value = 0;
    ReadValue(j, value, ctx);
    out = static_cast<E>(value);
}

// A reference to a component: the path of its object; the object must carry a T.
template <class T>
    requires std::is_base_of_v<Component, T>
void ReadValue(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Ref<T>();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of an object carrying " + ComponentTypeName<T>());
    ctx.fixups.push_back({&out, [&out, &ctx, path = j.get<std::string>(), where = ctx.pointer] {
        std::string saved = std::exchange(ctx.pointer, where);
        SceneObject& object = ctx.ResolveOrFail(path);
        T* component = object.FindComponent<T>();
        if (!component) ctx.Fail("object '" + path + "' has no " + ComponentTypeName<T>());
        out = Ref<T>(component);
        ctx.pointer = saved;
    }});
}

// An asset by path inside the data folder.
template <class T>
void ReadValue(const nlohmann::json& j, std::shared_ptr<T>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected an asset path");
    try {
        out = ctx.assets.Load<T>(j.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

template <class T>
void ReadValue(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array");
    ctx.DropFixupsWithin(out.data(), out.data() + out.size());  // the elements they would set go now
    out.clear();
    out.resize(j.size());  // sized once: fixups keep pointers to the elements
    for (size_t i = 0; i < j.size(); ++i) {
        PointerScope scope(ctx, std::to_string(i));
        ReadValue(j[i], out[i], ctx);
    }
}

// The argument of an operation, converted to the type the operation takes.
template <class A>
A ConvertArgument(const Argument& argument, const std::string& operation) {
    if constexpr (std::is_same_v<A, float>) {
        if (auto* i = std::get_if<int>(&argument)) return static_cast<float>(*i);
    }
    if constexpr (std::is_same_v<A, bool>) {  // 0 or 1 in scene data
        if (auto* i = std::get_if<int>(&argument)) return *i != 0;
    }
    if constexpr (std::is_enum_v<A>) {  // the enumerator's number
        if (auto* i = std::get_if<int>(&argument)) return static_cast<A>(*i);
    }
    if constexpr (std::is_same_v<A, int> || std::is_same_v<A, float> || std::is_same_v<A, std::string> ||
                  std::is_same_v<A, Ref<SceneObject>>) {
        if (auto* value = std::get_if<A>(&argument)) return *value;
    } else if constexpr (std::is_same_v<A, SceneObject*>) {
        if (auto* value = std::get_if<Ref<SceneObject>>(&argument)) return value->get();
    } else if constexpr (std::is_same_v<A, EventList>) {
        if (auto* list = std::get_if<std::shared_ptr<const EventList>>(&argument); list && *list) return **list;
    }
    throw std::invalid_argument("operation '" + operation + "' got an argument of the wrong type");
}
