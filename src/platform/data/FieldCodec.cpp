/*
 * Checks JSON values of scene data and stores them in C++ fields, throwing through the context,
 * whose pointer names the value at hand. Plain values reach the field at once, while a non-null
 * reference or a listener queues a fixup that holds the field's address and a copy of the pointer.
 * Whoever owns the context runs that queue after building the objects, so both the context and the
 * field have to stay where they are until then.
 */
#include "platform/data/FieldCodec.h"

#include "platform/data/ComponentRegistry.h"

#include <cmath>
#include <limits>

SceneObject& LoadContext::ResolveOrFail(const std::string& path) const {
    SceneObject* object = resolve(path);
    if (!object) Fail("no object '" + path + "'");
    return *object;
}

void LoadContext::DropFixupsWithin(const void* begin, const void* end) {
    if (begin == end) return;
    // std::less orders unrelated pointers, which the built-in operator does not guarantee. The
    // range is half open: for one from 1000 to 1024, a target at 1016 is dropped and one at 1024
    // stays.
    std::less<const void*> before;
    std::erase_if(fixups, [&](const Fixup& f) { return !before(f.target, begin) && before(f.target, end); });
}

namespace {
// A number of scene data as a float; the JSON may hold any double, and larger ones are refused.
float FloatOrFail(const nlohmann::json& j, LoadContext& ctx) {
    const double value = j.get<double>();
    // The negated test also refuses NaN, for which <= is false. 1e39 is refused because the
    // largest float is about 3.4e38, and casting a double beyond that range would be undefined.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) ctx.Fail("expected a number within the range of a float");
    return static_cast<float>(value);
}
}  // namespace

void ReadValue(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    out = j.get<bool>();
}

void ReadValue(const nlohmann::json& j, int& out, LoadContext& ctx) {
    // Holds for signed and unsigned JSON integers but not for 3.0, which is stored as floating
    // point. 3000000000 passes here and then fails the range test, being above 2147483647.
    if (!j.is_number_integer()) ctx.Fail("expected an integer");
    // Beyond the signed range the JSON holds an unsigned number; read as signed it would wrap.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > INT32_MAX
                               : j.get<long long>() < INT32_MIN || j.get<long long>() > INT32_MAX)
        ctx.Fail("expected a 32-bit integer");
    out = j.get<int>();
}

void ReadValue(const nlohmann::json& j, float& out, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    out = FloatOrFail(j, ctx);
}

void ReadValue(const nlohmann::json& j, double& out, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    out = j.get<double>();
}

void ReadValue(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    out = j.get<std::string>();
}

void ReadValue(const nlohmann::json& j, std::map<std::string, bool, std::less<>>& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object of named true or false values");
    // A second read, as by a prefab override, replaces the whole map and does not merge with the
    // names already in it.
    out.clear();
    for (const auto& [name, value] : j.items()) {
        PointerScope scope(ctx, name);
        ReadValue(value, out[name], ctx);
    }
}

namespace {
// Writes only as many elements as the array has, so out needs room for maxCount and the caller
// presets those past minCount.
void ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* what,
                LoadContext& ctx) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) ctx.Fail(std::string("expected ") + what);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail(std::string("expected ") + what);
        out[i] = FloatOrFail(j[i], ctx);
    }
}
}  // namespace

void ReadValue(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
    float v[3];
    ReadFloats(j, v, 3, 3, "[x, y, z]", ctx);
    out = {v[0], v[1], v[2]};
}

void ReadValue(const nlohmann::json& j, Color& out, LoadContext& ctx) {
    // Alpha is preset for the three-number form: [1, 0, 0] becomes {1, 0, 0, 1}, while [1, 0, 0,
    // 0.5] overwrites it.
    float v[4] = {0, 0, 0, 1};
    ReadFloats(j, v, 3, 4, "[r, g, b] or [r, g, b, a]", ctx);
    out = {v[0], v[1], v[2], v[3]};
}

void ReadValue(const nlohmann::json& j, Ref<SceneObject>& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Ref<SceneObject>();
        return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of an object");
    // The lambda runs after the reader's scopes have shortened ctx.pointer, so it carries its own
    // copy in where; an error then names the reference and not the place where the queue is run.
    ctx.fixups.push_back({&out, [&out, &ctx, path = j.get<std::string>(), where = ctx.pointer] {
        std::string saved = std::exchange(ctx.pointer, where);
        out = Ref<SceneObject>(&ctx.ResolveOrFail(path));
        ctx.pointer = saved;
    }});
}

// [{"target": "Canvas/Menu", "component": "LevelsGUI", "operation": "LoadLevel", "argument": 3}]
// "component" is optional (first component of the target that has the operation); "argument"
// is an integer, a number, a string, {"object": "path"} or {"listeners": [...]}, an event list.
void ReadValue(const nlohmann::json& j, EventList& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of listeners");
    for (size_t i = 0; i < j.size(); ++i) {
        PointerScope scope(ctx, std::to_string(i));
        const auto& l = j[i];
        if (!l.is_object() || !l.contains("target") || !l["target"].is_string() || !l.contains("operation") ||
            !l["operation"].is_string())
            ctx.Fail("expected {\"target\": path, \"operation\": name}");
        for (auto& [key, value] : l.items())
            if (key != "target" && key != "operation" && key != "component" && key != "argument")
                ctx.Fail("unknown key '" + key + "' of a listener");
        if (l.contains("component") && !l["component"].is_string()) {
            PointerScope componentScope(ctx, "component");
            ctx.Fail("expected a component type name");
        }
        std::string component = l.value("component", "");
        Argument argument;
        if (l.contains("argument")) {
            const auto& a = l["argument"];
            // Integers are tested first because is_number is true for them too: 3 becomes an int,
            // 3.0 a float.
            if (a.is_number_integer()) {
                int value = 0;
                PointerScope argScope(ctx, "argument");
                ReadValue(a, value, ctx);
                argument = value;
            } else if (a.is_number()) {
                PointerScope argScope(ctx, "argument");
                argument = FloatOrFail(a, ctx);
            } else if (a.is_string()) {
                argument = a.get<std::string>();
            } else if (a.is_object() && a.contains("object") && a["object"].is_string()) {
                // An empty reference marks the type for ArgumentProblem; the fixup fills in the
                // object after that check, when the path can be resolved.
                argument = Ref<SceneObject>();
            } else if (a.is_object() && a.size() == 1 && a.contains("listeners")) {
                // An event list handed to the operation; its own listeners resolve with this scene.
                auto list = std::make_shared<EventList>();
                PointerScope argScope(ctx, "argument");
                PointerScope listScope(ctx, "listeners");
                // The inner listeners queue their fixups ahead of the outer one and refer to this
                // list, which the outer fixup's copy of the argument keeps alive. Each level of
                // lists adds three pointer scopes, so the nesting limit also bounds this
                // recursion.
                ReadValue(a["listeners"], *list, ctx);
                argument = std::shared_ptr<const EventList>(std::move(list));
            } else {
                PointerScope argScope(ctx, "argument");
                ctx.Fail("expected an integer, a number, a string, {\"object\": path} or {\"listeners\": [...]}");
            }
        }
        ctx.fixups.push_back({&out, [&out, &ctx, l, component, argument, where = ctx.pointer]() mutable {
            std::string saved = std::exchange(ctx.pointer, where);
            std::string targetPath = l["target"].get<std::string>();
            SceneObject& target = ctx.ResolveOrFail(targetPath);
            std::string operation = l["operation"].get<std::string>();
            auto [owner, op] = ctx.registry.FindOperation(target, component, operation);
            if (!op) ctx.Fail("object '" + targetPath + "' has no operation '" + operation + "'");
            if (std::string problem = ctx.registry.ArgumentProblem(*owner, operation, argument); !problem.empty()) {
                PointerScope argScope(ctx, "argument");
                ctx.Fail(problem);
            }
            if (std::holds_alternative<Ref<SceneObject>>(argument))
                argument = Ref<SceneObject>(&ctx.ResolveOrFail(l["argument"]["object"].get<std::string>()));
            // Fixups run in the order queued, so the listeners join the list, and are later
            // invoked, in the order of the data.
            out.Listen({Ref<Component>(owner), op, argument, targetPath + ": " + operation});
            ctx.pointer = saved;
        }});
    }
}
