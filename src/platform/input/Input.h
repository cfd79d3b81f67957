// Player input as game code reads it: named axes (-1..1) and buttons, keys pressed this frame and
// touches. A backend (SDL on the desktop, ScriptedInput in tests and the autopilot) fills the
// InputState service at the start of every frame.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec3 position;       // screen pixels, origin bottom-left; z unused
    Vec3 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

struct InputState {
    std::map<std::string, float, std::less<>> axes;  // "Horizontal", "Vertical", ...
    std::set<std::string, std::less<>> buttonsHeld;  // "Jump", "Handbrake", ...
    std::set<std::string, std::less<>> keysDown;     // keys pressed this frame: "escape", ...
    std::vector<Touch> touches;
    Vec3 tilt;  // device acceleration in g; x is the sideways tilt
};

class Input {
public:
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetKeyDown(std::string_view key);
    static int touchCount();
    static Touch GetTouch(int index);
    static Vec3 acceleration();
};
