/*
 * Reads GUI styles and rectangles from JSON scene data, checking shape and values as it goes. A
 * style is read field by field, and its two states go through ReadState. Fields absent from the
 * JSON keep what `out` already held, so defaults come from the caller's object.
 */
#include "platform/ui/GuiStyle.h"

#include "platform/data/FieldCodec.h"
#include "platform/ui/Text.h"

namespace {
void ReadState(const nlohmann::json& j, GuiStyleState& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a style state: {\"background\": picture, \"textColor\": colour}");
    for (const auto& [key, value] : j.items()) {
        // The scope lasts for one field, so a failure inside it is reported while that key is
        // current.
        PointerScope scope(ctx, key);
        if (key == "background") ReadValue(value, out.background, ctx);
        else if (key == "textColor") ReadValue(value, out.textColor, ctx);
        else ctx.Fail("unknown style state field '" + key + "'");
    }
}
}  // namespace

void ReadValue(const nlohmann::json& j, GuiStyle& out, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a style: {\"normal\", \"active\", \"fontSize\", \"alignment\"}");
    for (const auto& [key, value] : j.items()) {
        PointerScope scope(ctx, key);
        if (key == "normal") ReadState(value, out.normal, ctx);
        else if (key == "active") ReadState(value, out.active, ctx);
        else if (key == "fontSize") ReadValue(value, out.fontSize, ctx);
        else if (key == "alignment") ReadValue(value, out.alignment, ctx);
        else ctx.Fail("unknown style field '" + key + "'");
    }
    // Runs after the loop, so it also checks a size that was already in `out`. Zero passes, as it
    // selects the default size.
    if (out.fontSize < 0) ctx.Fail("a font size cannot be negative");
}

void ReadValue(const nlohmann::json& j, Rect& out, LoadContext& ctx) {
    // The indexing below needs exactly four numbers, so it relies on Fail not returning.
    if (!j.is_array() || j.size() != 4 || !std::all_of(j.begin(), j.end(), [](const auto& v) { return v.is_number(); }))
        ctx.Fail("expected a rectangle: [x, y, width, height]");
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    if (out.width < 0 || out.height < 0) ctx.Fail("a rectangle cannot have a negative size");
}
