/*
 * Turns scheduled presses, taps and held keys into entries in the engine's InputState, each in the
 * frame it is due. A press looks up an object by path and becomes a tap at its centre; a tap
 * writes the touch down at once and queues the lift, which OnFrameStart delivers in the next frame
 * before handling anything new. Keys are handled last and write directly to the state.
 */
#include "app/CommandLineInput.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/os/OsServices.h"
#include "platform/ui/GuiMatrix.h"
#include "platform/vehicle/SteeringModes.h"

namespace {
// What a held key drives, as on the desktop's keyboard.
struct KeyControl {
    std::string_view key;
    const char* axis;  // or nullptr
    float value;
    const char* button;  // or nullptr
};
// A game key with no row here, such as "escape", moves no axis or button and shows only as a key
// press.
constexpr KeyControl kKeyControls[] = {
    {"up", "Vertical", 1, nullptr},     {"w", "Vertical", 1, nullptr},       {"down", "Vertical", -1, nullptr},
    {"s", "Vertical", -1, nullptr},     {"left", "Horizontal", -1, nullptr}, {"a", "Horizontal", -1, nullptr},
    {"right", "Horizontal", 1, nullptr}, {"d", "Horizontal", 1, nullptr},    {"space", nullptr, 0, "Handbrake"},
    {"j", nullptr, 0, "Jump"},
};
}  // namespace

// Compares exactly, so "up" is accepted and "Up" is not.
bool IsGameKey(std::string_view name) {
    for (std::string_view key : kGameKeys)
        if (key == name) return true;
    return false;
}

CommandLineInput::CommandLineInput(Engine& engine, UiSystem& ui, const Options& options)
    : engine_(engine), ui_(ui), presses_(options.presses), taps_(options.taps), keys_(options.keys) {
    engine.AddHook(*this);
}

CommandLineInput::~CommandLineInput() { engine_.RemoveHook(*this); }

void CommandLineInput::OnFrameStart() {
    auto* state = engine_.service<InputState>();
    if (!state) return;
    const int frame = engine_.time().frameCount;
    for (auto it = lifts_.begin(); it != lifts_.end();) {
        // Lifts are matched on the exact frame number, so this relies on the hook running in every
        // counted frame.
        if (it->frame != frame) {
            ++it;
            continue;
        }
        state->touches.push_back(it->touch);
        it = lifts_.erase(it);
    }
    for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].frame == frame) Press(presses_[i], static_cast<int>(i), *state);
    int screenWidth = 1280, screenHeight = 800;
    if (auto* os = engine_.service<OsServices>()) screenWidth = os->screenWidth(), screenHeight = os->screenHeight();
    GuiMatrix matrix = GuiMatrix::ReferenceToScreen(screenWidth, screenHeight);
    for (size_t i = 0; i < taps_.size(); ++i) {
        const ScriptedTap& tap = taps_[i];
        if (tap.frame != frame) continue;
        // Taps are given in reference coordinates with y running down, while touches have y
        // running up. With scaleY 2 on a screen 800 high, y 100 becomes 800 - 200 = 600.
        Vec3 position{tap.x * matrix.scaleX, static_cast<float>(screenHeight) - tap.y * matrix.scaleY, 0};
        // Numbering continues after the presses, so no press and tap share a finger: with three
        // presses the first tap is 1003.
        Tap(position, kFirstFinger + static_cast<int>(presses_.size() + i), frame, *state);
    }
    for (const ScriptedKey& key : keys_) HoldKey(key, frame, *state);
}

void CommandLineInput::Press(const ScriptedPress& press, int index, InputState& state) {
    SceneObject* object = engine_.activeScene().FindPath(press.path);
    // The active scene is searched first, so its object wins when both scenes have the same path.
    if (!object) object = engine_.persistentScene().FindPath(press.path);
    if (!object) {
        Log::Warning("--press: no object at '" + press.path + "'");
        return;
    }
    std::optional<Rect> rect = ui_.RectOf(*object);
    if (!rect) {
        Log::Warning("--press: '" + press.path + "' is not on screen (inactive, or under no canvas)");
        return;
    }
    float height = ui_.Measure().screen.height;
    // Flips the rectangle's centre to y running up: y 100 and height 40 on a screen 800 high give
    // 800 - 120 = 680.
    Vec3 centre{rect->x + rect->width / 2, height - (rect->y + rect->height / 2), 0};
    Log::Info("--press: tapping '" + press.path + "'");
    Tap(centre, kFirstFinger + index, engine_.time().frameCount, state);
}

void CommandLineInput::Tap(Vec3 position, int finger, int frame, InputState& state) {
    Touch down;
    down.finger = finger;
    down.position = position;
    down.phase = TouchPhase::Down;
    state.touches.push_back(down);
    // Copied from the touch down, so finger and position match and the pair reads as one tap.
    Touch up = down;
    up.phase = TouchPhase::Up;
    lifts_.push_back({frame + 1, up});
}

void CommandLineInput::HoldKey(const ScriptedKey& key, int frame, InputState& state) {
    // One frame past the last is let through to release buttons. For frames 10 to 12 the key press
    // is recorded in 10, controls are driven in 10 to 12, and the button is removed in 13.
    if (frame < key.first || frame > key.last + 1) return;
    bool held = frame <= key.last;
    if (frame == key.first) state.keysDown.insert(key.name);
    for (const KeyControl& control : kKeyControls) {
        if (control.key != key.name) continue;
        if (control.axis && held) {
            // Assigned, not summed: with "left" and "right" held together, the key later in the
            // list wins.
            state.axes[control.axis] = control.value;
            // The arrows stand in for the tilt of a phone.
            if (std::string_view(control.axis) == "Horizontal") state.tilt.x = control.value * kTiltFullLock;
        }
        if (control.button) {
            if (held) state.buttonsHeld.insert(control.button);
            else if (auto it = state.buttonsHeld.find(std::string_view(control.button)); it != state.buttonsHeld.end())
                state.buttonsHeld.erase(it);
        }
    }
}
