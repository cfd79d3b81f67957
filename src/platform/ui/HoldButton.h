// A retained UI button that holds a named input button while a finger stays on it: the pedals,
// the handbrake and the steer buttons of the on-screen driving controls. Several can be held at
// once by different fingers. A finger that slides off lets go; one that slides back holds again.
// Game code reads it as any other button: Input::Held("Throttle").
#pragma once

#include <array>
#include <string>

#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;

class HoldButton : public UiElement {
public:
    static constexpr int kMaxFingers = 4;

    std::string button;  // the input button held: "Throttle", "Brake", "Handbrake", "SteerLeft", ...

    static void Describe(TypeBuilder<HoldButton>& type);

    bool held() const;

    bool isControl() const override { return true; }
    bool takesTouches() const override { return true; }
    UiLook look() const override { return held() ? UiLook::Pressed : UiLook::Normal; }
    void TouchDown(int finger, UiPoint at, const Rect& rect) override;
    void TouchMove(int finger, UiPoint at, const Rect& rect) override;
    void TouchUp(int finger, UiPoint at, bool overThis) override;
    void TouchCancel(int finger) override;
    void OnDisabled() override { fingers_ = {}; }

private:
    struct FingerOn {
        bool used = false;
        int finger = 0;
        bool over = false;
    };
    FingerOn* Slot(int finger);
    std::array<FingerOn, kMaxFingers> fingers_{};
};
