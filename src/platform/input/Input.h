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

enum class TouchPhase { Down, Move, Hold, Up, Cancel };

struct Touch {
    int finger = 0;
    Vec3 position;       // screen pixels, origin bottom-left; z unused
    Vec3 motion;  // since the last frame
    TouchPhase phase = TouchPhase::Down;
};

struct InputState {
    std::map<std::string, float, std::less<>> axes;  // "Horizontal", "Vertical", ...
    std::set<std::string, std::less<>> buttonsHeld;  // "Jump", "Handbrake", ...
    std::set<std::string, std::less<>> keysDown;     // keys pressed this frame: "escape", ...
    std::vector<Touch> touches;
    Vec3 tilt;  // device acceleration in g; x is the sideways tilt
    // Buttons held through the on-screen UI's hold buttons, rewritten by the UI every frame
    // (names short enough to need no allocation).
    std::vector<std::string> screenButtonsHeld;
    bool focusLost = false;  // this frame the app lost the focus or went to the background
};

class Input {
public:
    static float Axis(std::string_view name);
    static bool Held(std::string_view name);
    static bool KeyPressed(std::string_view key);
    static int TouchesDown();
    static Touch TouchAt(int index);
    static Vec3 acceleration();
    // True in the frame after the app lost the focus or went to the background.
    static bool FocusLost();
};
