/*
 * Converts between a slider's value and a position along it: a touch becomes a fraction of the
 * width and then a value handed to SetValue, and drawing turns the value back into a fraction.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ComponentRegistry.h"

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Field("value", &Slider::value)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Field("fillColor", &Slider::fillColor)
        .Field("handleColor", &Slider::handleColor)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetValue(float newValue) {
    // NaN would pass through the clamp and compare unequal to everything, so it would be stored
    // and fire the event.
    if (std::isnan(newValue)) return;
    // The ends may be given in reverse, but std::clamp needs the lower one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    newValue = std::clamp(newValue, lo, hi);
    // Compared after clamping, so dragging on past an end does not fire again.
    if (newValue == value) return;
    value = newValue;
    onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue || std::isnan(value)) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::AddDraws(UiDrawList& list, const Rect& rect, float, UiLook look) const {
    float t = normalizedValue();
    float bar = rect.height * 0.4f;
    Color fill = fillColor, handle = handleColor;
    if (look == UiLook::Disabled) fill.a *= 0.5f, handle.a *= 0.5f;
    list.Fill({rect.x, rect.y + (rect.height - bar) / 2, rect.width * t, bar}, fill);
    float knob = rect.height;
    // The handle is centred on the bar's end, so half of it sticks out at 0 and at 1.
    list.Fill({rect.x + rect.width * t - knob / 2, rect.y, knob, knob}, handle, true);
}

void Slider::TouchMove(int, UiPoint at, const Rect& rect) {
    if (rect.width <= 0) return;
    float t = std::clamp((at.x - rect.x) / rect.width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}
