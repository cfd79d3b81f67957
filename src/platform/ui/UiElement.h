// Base of the retained UI's components (Image, Text, Button, HoldButton, Slider and the vehicle
// package's steering wheel). The UI system lays each one out from its object's Placement, asks
// it for its draws in tree order and sends it the touches that land on it.
//
// Touches: a finger that goes down over an element that takes touches is that element's until it
// lifts: it gets TouchDown, TouchMove while the finger moves or stays, and TouchUp with whether
// the finger lifted over it (topmost, nothing covering it) or TouchCancel when the element goes
// away or the touch is cancelled. Points are screen pixels, origin top-left.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiDrawList.h"

struct UiPoint {
    float x = 0, y = 0;
};

// How the object's touchable element wants its pictures drawn this frame.
enum class UiLook { Normal, Pressed, Disabled };

class UiElement : public Component {
public:
    // Draws in `rect` (screen pixels); `scale` is pixels per reference unit.
    virtual void AddDraws(UiDrawList& /*list*/, const Rect& /*rect*/, float /*scale*/, UiLook /*look*/) const {}
    // A touch that lands here goes no further down, whether or not this element takes it.
    virtual bool BlocksTouches() const { return takesTouches(); }
    // A control (button, slider...): its look is the look of every element on its object.
    virtual bool isControl() const { return false; }
    // Takes touches now (a button that is not interactable only blocks them).
    virtual bool takesTouches() const { return false; }
    virtual UiLook look() const { return UiLook::Normal; }

    virtual void TouchDown(int /*finger*/, UiPoint /*at*/, const Rect& /*rect*/) {}
    virtual void TouchMove(int /*finger*/, UiPoint /*at*/, const Rect& /*rect*/) {}
    virtual void TouchUp(int /*finger*/, UiPoint /*at*/, bool /*overThis*/) {}
    virtual void TouchCancel(int /*finger*/) {}
};
