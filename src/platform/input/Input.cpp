/*
 * Gives game code a read-only view of the current InputState and lets tests or an autopilot fill
 * one by script. The static readers look the state up through the current engine on each call.
 * ScriptedInput collects its setters' values in one state and copies them into the published one
 * when a frame starts, so readers see no half-made changes in between.
 */
#include "platform/input/Input.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/ScriptedInput.h"

namespace {
const InputState& State() {
    // Stands in when no engine is current or no backend is registered, so the readers report
    // neutral input instead of failing.
    static const InputState none;
    Engine* engine = Engine::Current();
    const InputState* state = engine ? engine->service<InputState>() : nullptr;
    return state ? *state : none;
}
}  // namespace

float Input::Axis(std::string_view name) {
    const auto& axes = State().axes;
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

bool Input::Held(std::string_view name) {
    const InputState& state = State();
    if (state.buttonsHeld.count(name) > 0) return true;
    // The UI's held buttons live in their own list, so a backend rewriting buttonsHeld does not
    // drop them.
    for (const std::string& held : state.screenButtonsHeld)
        if (held == name) return true;
    return false;
}

bool Input::KeyPressed(std::string_view key) { return State().keysDown.count(key) > 0; }

int Input::TouchesDown() { return static_cast<int>(State().touches.size()); }

Touch Input::TouchAt(int index) {
    const auto& touches = State().touches;
    // An index out of range yields a default Touch, whose phase is Down, so callers should bound
    // the index by TouchesDown().
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[index] : Touch{};
}

Vec3 Input::acceleration() { return State().tilt; }

bool Input::FocusLost() { return State().focusLost; }

ScriptedInput::ScriptedInput(Engine& engine) : engine_(engine) {
    engine.AddHook(*this);
    engine.SetService<InputState>(&current_);
}

ScriptedInput::~ScriptedInput() {
    engine_.RemoveHook(*this);
    // Clears the service only if it still points here; another backend may have replaced it since.
    if (engine_.service<InputState>() == &current_) engine_.SetService<InputState>(nullptr);
}

void ScriptedInput::SetAxis(const std::string& name, float value) {
    next_.axes[name] = value < -1 ? -1 : (value > 1 ? 1 : value);
}

void ScriptedInput::SetButton(const std::string& name, bool held) {
    if (held) next_.buttonsHeld.insert(name);
    else next_.buttonsHeld.erase(name);
}

void ScriptedInput::PressKey(const std::string& key) { next_.keysDown.insert(key); }

void ScriptedInput::AddTouch(const Touch& touch) { next_.touches.push_back(touch); }

void ScriptedInput::OnFrameStart() {
    current_.axes = next_.axes;
    current_.buttonsHeld = next_.buttonsHeld;
    current_.tilt = next_.tilt;
    current_.focusLost = std::exchange(next_.focusLost, false);
    // Keys and touches are moved over and their source emptied, which limits them to one frame,
    // while axes, buttons and tilt are copied and persist until changed.
    current_.keysDown.swap(next_.keysDown);
    next_.keysDown.clear();
    current_.touches.swap(next_.touches);
    next_.touches.clear();
}
