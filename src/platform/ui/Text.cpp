/*
 * Reads an alignment word from scene data, names the label's loadable fields, and draws the label
 * as a single text run.
 */
#include "platform/ui/Text.h"

#include "platform/data/ComponentRegistry.h"

// An unknown word is reported through `ctx` and leaves `out` as it was.
void ReadValue(const nlohmann::json& j, TextAlign& out, LoadContext& ctx) {
    if (j == "left") out = TextAlign::Left;
    else if (j == "centre" || j == "center") out = TextAlign::Centre;
    else if (j == "right") out = TextAlign::Right;
    else ctx.Fail("expected an alignment: left, centre or right");
}

void Text::Describe(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("align", &Text::align);
}

void Text::AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const {
    Color c = color;
    if (look == UiLook::Disabled) c.a *= 0.6f;
    // Reference units become pixels here: 32 at a scale of 1.5 is 48.
    list.Text(rect, text, fontSize * scale, c, align);
}
