/*
 * Turns an image's settings into at most one quad for the draw list, and reads fill methods from
 * scene data. The settings themselves are left unchanged: tint and clamping apply to the draw
 * alone.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"

// A JSON value that is not a string equals none of these names, so it ends in Fail as well.
void ReadValue(const nlohmann::json& j, FillMethod& out, LoadContext& ctx) {
    if (j == "horizontal") out = FillMethod::Horizontal;
    else if (j == "vertical") out = FillMethod::Vertical;
    else if (j == "radial") out = FillMethod::Radial;
    else ctx.Fail("expected a fill method: horizontal, vertical or radial");
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("round", &Image::round)
        .Field("blocksTouches", &Image::blocksTouches);
}

void Image::AddDraws(UiDrawList& list, const Rect& rect, float, UiLook look) const {
    UiDraw d;
    d.rect = rect;
    d.color = color;
    // White becomes 0.7 grey at full alpha when pressed, and 0.55 grey at alpha 0.6 when disabled.
    if (look == UiLook::Pressed) {
        d.color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
    } else if (look == UiLook::Disabled) {
        d.color = {color.r * kDisabledShade, color.g * kDisabledShade, color.b * kDisabledShade,
                   color.a * kDisabledAlpha};
    }
    d.texture = sprite.get();
    d.fill = fillMethod;
    // std::clamp would let NaN through, so it is turned into 0 first. 1.5 draws as 1, while -0.2
    // becomes 0 and adds no quad.
    d.fillAmount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    d.clockwise = fillClockwise;
    d.round = round;
    if (d.fillAmount > 0) list.Quad(d);
}
