// A retained UI slider: a finger pressed on it, or dragged along it, sets `value` between
// `minValue` and `maxValue` from its position across the slider; every change runs
// onValueChanged. Drawn as a bar filled up to the value and a round handle; an Image on the same
// object draws the track behind them.
#pragma once

#include "platform/data/EventList.h"
#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;

class Slider : public UiElement {
public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool interactable = true;
    Color fillColor{0.2f, 0.6f, 1.0f, 1};
    Color handleColor = Color::White();
    EventList onValueChanged;

    static void Describe(TypeBuilder<Slider>& type);

    // Sets the value, clamped to the range, and runs onValueChanged when it changed.
    void SetValue(float newValue);
    // Where the value stands in the range, 0..1.
    float normalizedValue() const;

    void AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const override;
    bool BlocksTouches() const override { return true; }
    bool isControl() const override { return true; }
    bool takesTouches() const override { return interactable; }
    UiLook look() const override { return interactable ? UiLook::Normal : UiLook::Disabled; }
    void TouchDown(int finger, UiPoint at, const Rect& rect) override { TouchMove(finger, at, rect); }
    void TouchMove(int finger, UiPoint at, const Rect& rect) override;
};
