// Input set by code: tests and the autopilot press buttons and hold axes through it. Keys pressed
// and touches given for one frame last exactly one frame.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

class ScriptedInput : public FrameHook {
public:
    explicit ScriptedInput(Engine& engine);
    ~ScriptedInput() override;

    void SetAxis(const std::string& name, float value);
    void SetButton(const std::string& name, bool held);
    void PressKey(const std::string& key);      // down during the next frame
    void AddTouch(const Touch& touch);          // during the next frame
    void SetTilt(Vec3 tilt) { next_.tilt = tilt; }
    void LoseFocus() { next_.focusLost = true; }  // during the next frame
    const InputState& state() const { return current_; }

    void OnFrameStart() override;

private:
    Engine& engine_;
    InputState next_, current_;
};
