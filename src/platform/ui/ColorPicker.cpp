/*
 * Turns touches into a colour and reports it by message. Hue, saturation and value are the working
 * state: NotifyColor derives them from a given colour, and HandleTouches changes them and rebuilds
 * the colour. Each GUI pass handles touches, then draws, then sends, so picture and message both
 * show that pass's change.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/os/OsServices.h"
#include "platform/ui/ImmediateGui.h"
#include "platform/ui/GuiStyle.h"

namespace {
// Hue, saturation and value 0..1.
Color FromHsv(float h, float s, float v, float a) {
    // Hue wraps, so 1 equals 0. Hue 0.5 with s = v = 1 gives hh = 3, sector 3, f = 0, p = 0, q =
    // 1: cyan (0, 1, 1).
    const float hh = (h - std::floor(h)) * 6;
    const int sector = static_cast<int>(hh) % 6;
    const float f = hh - std::floor(hh);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

void ToHsv(Color c, float& h, float& s, float& v) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    v = hi;
    s = hi > 0 ? d / hi : 0;
    if (d <= 0) return;  // grey: keep the hue
    if (hi == c.r) h = (c.g - c.b) / d;
    else if (hi == c.g) h = 2 + (c.b - c.r) / d;
    else h = 4 + (c.r - c.g) / d;
    // From sixths to 0..1. For (1, 0, 0.5) h is -0.5, then about -0.083, and wraps to 0.917.
    h /= 6;
    if (h < 0) h += 1;
}

float Fraction(float at, float start, float length) { return std::clamp((at - start) / length, 0.0f, 1.0f); }
}  // namespace

void ColorPicker::Describe(TypeBuilder<ColorPicker>& type) {
    type.Field("receiver", &ColorPicker::receiver)
        .Field("getColorMessage", &ColorPicker::getColorMessage)
        .Field("setColorMessage", &ColorPicker::setColorMessage)
        .Field("area", &ColorPicker::area);
}

// The largest square that fits below the swatch and beside the strip, never negative. The default
// area gives top 190 and the smaller of 286 and 350, so 286.
Rect ColorPicker::FieldRect() const {
    const float top = area.y + kSwatchHeight + kGap;
    const float size = std::max(0.0f, std::min(area.width - kHueStripWidth - kGap, area.y + area.height - top));
    return {area.x, top, size, size};
}

Rect ColorPicker::HueRect() const {
    const Rect field = FieldRect();
    return {field.x + field.width + kGap, field.y, kHueStripWidth, field.height};
}

void ColorPicker::OnFirstFrame() { Send(getColorMessage); }

// Alpha is kept apart because the HSV conversion drops it; picked colours get it back.
void ColorPicker::NotifyColor(Color color) {
    current_ = selected_ = color;
    alpha_ = color.a;
    ToHsv(color, hue_, saturation_, value_);
}

void ColorPicker::Send(std::string_view message) {
    if (!receiver) return;
    for (const auto& component : receiver->components())
        if (auto* answer = dynamic_cast<ColorPickerReceiver*>(component.get()))
            answer->ReceiveColorMessage(message, *this, current_);
}

void ColorPicker::HandleTouches(float scaleX, float scaleY, int screenHeight) {
    for (int i = 0; i < Input::TouchesDown(); ++i) {
        const Touch touch = Input::TouchAt(i);
        // Touches count from the bottom-left corner in pixels; the layout from the top-left.
        const float x = touch.position.x / scaleX, y = (static_cast<float>(screenHeight) - touch.position.y) / scaleY;
        // Only the press toggles, so a held finger does not flip the picker again in later passes.
        if (touch.phase == TouchPhase::Down && SwatchRect().Contains(x, y)) {
            open_ = !open_;
            continue;
        }
        if (!open_ || touch.phase == TouchPhase::Up || touch.phase == TouchPhase::Cancel) continue;
        const Rect field = FieldRect(), hue = HueRect();
        // A finger dragged outside both parts changes nothing, and the last colour stays.
        if (field.Contains(x, y)) {
            saturation_ = Fraction(x, field.x, field.width);
            // Screen y grows downwards while value grows upwards: the top edge is value 1, the
            // bottom 0.
            value_ = 1 - Fraction(y, field.y, field.height);
        } else if (hue.Contains(x, y)) {
            hue_ = Fraction(y, hue.y, hue.height);
        } else {
            continue;
        }
        current_ = selected_ = FromHsv(hue_, saturation_, value_, alpha_);
    }
}

void ColorPicker::OnGuiPass() {
    auto* gui = engine().service<ImmediateGui>();
    auto* os = engine().service<OsServices>();
    if (!gui || !os) return;
    const GuiMatrix matrix = GuiMatrix::ReferenceToScreen(os->screenWidth(), os->screenHeight());
    HandleTouches(matrix.scaleX, matrix.scaleY, os->screenHeight());
    gui->SetMatrix(matrix);
    Draw(*gui);
    if (open_) Send(setColorMessage);
}

void ColorPicker::Draw(ImmediateGui& gui) const {
    const Rect swatch = SwatchRect();
    gui.Box(swatch, "");
    gui.Fill({swatch.x + 6, swatch.y + 6, swatch.width - 12, swatch.height - 12}, current_);
    if (!open_) return;
    const Rect field = FieldRect(), hue = HueRect();
    gui.Box({field.x - 6, field.y - 6, hue.x + hue.width - field.x + 12, field.height + 12}, "");
    // The field's colour, v x ((1 - s) white + s hue), is bilinear in s and v: a few shaded tiles,
    // exact at their corners, draw it smooth (one quad would show the seam of its two triangles).
    const float tileW = field.width / kFieldTiles, tileH = field.height / kFieldTiles;
    // Neighbouring tiles compute a shared corner from the same indices, so their colours meet
    // exactly. Column 8, row 0 is full saturation and value.
    auto at = [&](int column, int row) {
        return FromHsv(hue_, static_cast<float>(column) / kFieldTiles, 1 - static_cast<float>(row) / kFieldTiles, 1);
    };
    for (int row = 0; row < kFieldTiles; ++row)
        for (int column = 0; column < kFieldTiles; ++column)
            gui.Gradient({field.x + column * tileW, field.y + row * tileH, tileW, tileH}, at(column, row),
                         at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
    // The hue strip runs straight in RGB between its six pure colours: one shaded band each.
    const float band = hue.height / kHueBands;
    for (int step = 0; step < kHueBands; ++step) {
        const Color top = FromHsv(static_cast<float>(step) / kHueBands, 1, 1, 1);
        // The last band ends at hue 1, which FromHsv wraps to red, the colour the strip starts
        // with.
        const Color bottom = FromHsv(static_cast<float>(step + 1) / kHueBands, 1, 1, 1);
        gui.Gradient({hue.x, hue.y + step * band, hue.width, band}, top, top, bottom, bottom);
    }
    // Markers of the chosen point and hue.
    const float mx = field.x + saturation_ * field.width, my = field.y + (1 - value_) * field.height;
    // The smaller black square leaves a white rim 2 units wide, so the marker shows on light and
    // dark colours.
    gui.Fill({mx - 5, my - 5, 10, 10}, Color::White());
    gui.Fill({mx - 3, my - 3, 6, 6}, Color::Black());
    gui.Fill({hue.x - 4, hue.y + hue_ * hue.height - 2, hue.width + 8, 4}, Color::White());
}
