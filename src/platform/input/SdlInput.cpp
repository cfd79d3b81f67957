/*
 * Turns SDL's events and device readings into one InputState per frame. OnFrameStart sets the
 * order: per-frame values are cleared and touches aged, then queued events update held keys and
 * touch slots, then axes, controller and tilt are computed, and last the touch slots are
 * published. Keys, the mouse and fingers arrive as events, while the stick, triggers, A button and
 * accelerometer are polled. Key-driven axis values are kept apart from the published ones, so a
 * controller can override them for a frame without disturbing their ramp.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Log.h"

SdlInput::SdlInput(Engine& engine, SDL_Window* window, Role role) : engine_(engine), window_(window) {
    eventsReady_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsReady_) Log::Warning(std::string("No keyboard or mouse input: ") + SDL_GetError());
    // Controllers come as device events, the ones already plugged in included.
    controllersReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    }
    // Pointers to map values stay valid while other entries are added, so both axes can be written
    // each frame without a lookup. They point into this object's own state_, so it must not be
    // copied.
    vertical_ = &state_.axes["Vertical"];
    horizontal_ = &state_.axes["Horizontal"];
    // Room for one touch per slot, so publishing never has to reallocate.
    state_.touches.reserve(kMaxTouches);
    engine.AddHook(*this);
    // In the other role state_ is still filled, but game code does not read it through the
    // service.
    if (role == Role::PlayerInput) engine.SetService<InputState>(&state_);
}

SdlInput::~SdlInput() {
    engine_.RemoveHook(*this);
    // Leaves the service alone if another backend has taken it over.
    if (engine_.service<InputState>() == &state_) engine_.SetService<InputState>(nullptr);
    if (controller_) SDL_GameControllerClose(controller_);
    if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (eventsReady_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInput::OpenController(int deviceIndex) {
    // The first controller opened is kept; others are ignored until it is removed.
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_) Log::Info(std::string("Game controller: ") + (SDL_GameControllerName(controller_) ? SDL_GameControllerName(controller_) : "unnamed"));
}

void SdlInput::CloseController(int32_t instanceId) {
    // Removal events carry an instance id, not the device index that adding uses, so the open
    // controller is matched by its id.
    if (!controller_ || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != instanceId) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    // ReadController does nothing without a controller, so an A button held while unplugging would
    // otherwise keep the handbrake on. Only the space key counts from here.
    SetButton("Handbrake", held_[kSpace]);
}

// The stick and triggers win over the keys when pushed further.
void SdlInput::ReadController() {
    if (!controller_) return;
    auto axis = [&](SDL_GameControllerAxis a) {
        // SDL's axes run from -32768 to 32767, so the lowest value falls slightly below -1 and the
        // callers clamp the result.
        return static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
    };
    float stick = std::clamp(axis(SDL_CONTROLLER_AXIS_LEFTX), -1.0f, 1.0f);
    if (std::fabs(stick) < kStickDeadZone) stick = 0;
    // Both triggers share one axis: right at 0.75 and left at 0.25 give 0.5, and equal pressure
    // cancels out.
    float pedal = std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), -1.0f, 1.0f);
    // Compared by size, not direction: keys at 0.4 and a stick at -0.6 publish -0.6. On a tie the
    // key value already written stays.
    if (std::fabs(stick) > std::fabs(keyHorizontal_)) *horizontal_ = stick;
    if (std::fabs(pedal) > std::fabs(keyVertical_)) *vertical_ = pedal;
    SetButton("Handbrake", held_[kSpace] || SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_A));
}

void SdlInput::ReadTilt() {
    float values[3] = {0, 0, 0};
    if (accelerometer_ && SDL_SensorGetData(accelerometer_, values, 3) == 0) {
        // The sensor reports m/s², so dividing by standard gravity gives g. The device's y axis
        // becomes the sideways tilt: 4.903325 there reads as 0.5.
        state_.tilt = {values[1] / kStandardGravity, values[0] / kStandardGravity, values[2] / kStandardGravity};
        return;
    }
    // Uses the published axis, so a controller's stick tilts too; this is why ReadTilt must run
    // after ReadController. Steering at -0.5 gives -0.25 g.
    state_.tilt = {*horizontal_ * kStandInTilt, 0, 0};
}

void SdlInput::OnFrameStart() {
    state_.keysDown.clear();
    state_.focusLost = false;
    // Must come before the event loop, or a press arriving in this frame would be aged to Hold
    // before game code saw it as Down.
    AgeTouches();
    if (eventsReady_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Handle(event);
    }
    float dt = engine_.time().realDeltaTime;
    // Two keys for one direction count once, and opposite directions cancel, so each target is -1,
    // 0 or 1.
    auto either = [&](Key a, Key b) { return held_[a] || held_[b] ? 1.0f : 0.0f; };
    UpdateAxis(keyVertical_, either(kUp, kW) - either(kDown, kS), dt);
    UpdateAxis(keyHorizontal_, either(kRight, kD) - either(kLeft, kA), dt);
    *vertical_ = keyVertical_;
    *horizontal_ = keyHorizontal_;
    ReadController();
    ReadTilt();
    PublishTouches();
}

void SdlInput::UpdateAxis(float& axis, float target, float dt) const {
    if (target * axis < 0) axis = 0;  // reversing starts from the centre, not from the far side
    float step = kAxisSpeed * dt;
    // Moves at most one step toward the target without overshooting. At 60 frames per second a
    // step is 3 / 60 = 0.05, so a full press takes 20 frames; releasing the key ramps back at the
    // same rate. From 0.8 with target -1, the line above resets to 0 and this gives -0.05.
    axis = std::clamp(target, axis - step, axis + step);
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A controller's A button is cleared as well, but ReadController sets it again in
                // the same frame if it is still down. The key axes are not zeroed; they ramp back
                // to the centre.
                ReleaseAllKeys();  // their releases go elsewhere
                state_.focusLost = true;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            state_.focusLost = true;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B || event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                state_.keysDown.insert("escape");
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            SetKey(event.key.keysym.sym, down);
            // Key repeats refresh the held state but are not new presses, so keysDown shows a held
            // key only in the frame it went down.
            if (down && !event.key.repeat) {
                // A phone's back key is the game's Escape (SDL names it "AC Back").
                std::string name = SDL_GetKeyName(event.key.keysym.sym == SDLK_AC_BACK ? SDLK_ESCAPE
                                                                                      : event.key.keysym.sym);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
                if (!name.empty()) state_.keysDown.insert(std::move(name));
            }
            break;
        }
        // Touch screens also send mouse events of their own; those come as fingers instead.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                PressTouch(kMouseSource, ScreenPoint(event.button.windowID, event.button.x, event.button.y, false));
            else
                ReleaseTouch(kMouseSource, ScreenPoint(event.button.windowID, event.button.x, event.button.y, false));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            MoveTouch(kMouseSource, ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y, false));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, unlike the mouse's pixels,
            // hence the normalized flag.
            Vec3 point = ScreenPoint(event.tfinger.windowID, event.tfinger.x, event.tfinger.y, true);
            int64_t source = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) PressTouch(source, point);
            else if (event.type == SDL_FINGERMOTION) MoveTouch(source, point);
            else ReleaseTouch(source, point);
            break;
        }
        default:
            break;
    }
}

void SdlInput::SetKey(int32_t keycode, bool down) {
    switch (keycode) {
        case SDLK_UP: held_[kUp] = down; break;
        case SDLK_w: held_[kW] = down; break;
        case SDLK_DOWN: held_[kDown] = down; break;
        case SDLK_s: held_[kS] = down; break;
        case SDLK_LEFT: held_[kLeft] = down; break;
        case SDLK_a: held_[kA] = down; break;
        case SDLK_RIGHT: held_[kRight] = down; break;
        case SDLK_d: held_[kD] = down; break;
        case SDLK_SPACE: held_[kSpace] = down; SetButton("Handbrake", down); break;
        case SDLK_j: held_[kJ] = down; SetButton("Jump", down); break;
        default: break;
    }
}

void SdlInput::SetButton(const char* name, bool held) {
    auto& buttons = state_.buttonsHeld;
    // Searching by string_view builds no string, which matters because ReadController calls this
    // every frame, usually with nothing to change.
    auto it = buttons.find(std::string_view(name));
    if (held && it == buttons.end()) buttons.emplace(name);
    if (!held && it != buttons.end()) buttons.erase(it);
}

void SdlInput::ReleaseAllKeys() {
    held_.fill(false);
    state_.buttonsHeld.clear();
}

Vec3 SdlInput::ScreenPoint(uint32_t windowId, float x, float y, bool normalized) const {
    SDL_Window* window = window_ ? window_ : SDL_GetWindowFromID(windowId);
    int width = 0, height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
    if (normalized) {
        x *= static_cast<float>(width);
        y *= static_cast<float>(height);
    }
    // In a window 720 high, an event y of 20 becomes 700. Fractions are scaled to pixels first, so
    // the flip works in one unit for both sources.
    return {x, static_cast<float>(height) - y, 0};
}

SdlInput::TouchSlot* SdlInput::FindTouch(int64_t source) {
    for (TouchSlot& slot : touches_)
        if (slot.active && slot.source == source && slot.phase != TouchPhase::Up) return &slot;
    return nullptr;
}

void SdlInput::AgeTouches() {
    for (TouchSlot& slot : touches_) {
        if (!slot.active) continue;
        if (slot.phase == TouchPhase::Up) {
            // The Up phase was published last frame, so the slot can now be reused.
            slot.active = false;
            continue;
        }
        // Motion is measured from here, so several moves within one frame add up to a single
        // difference.
        slot.framePosition = slot.position;
        // A touch without new events reads as Hold; a later MoveTouch turns it into Move. A
        // release held back from last frame appears now as Up, with no motion.
        slot.phase = slot.releasePending ? TouchPhase::Up : TouchPhase::Hold;
        slot.releasePending = false;
    }
}

void SdlInput::PressTouch(int64_t source, Vec3 position) {
    if (FindTouch(source)) return;  // a second press without a release: keep the first
    auto free = std::find_if(touches_.begin(), touches_.end(), [](const TouchSlot& s) { return !s.active; });
    if (free == touches_.end()) return;  // more fingers than a phone tracks
    *free = TouchSlot{true, source, position, position, TouchPhase::Down, false};
}

void SdlInput::MoveTouch(int64_t source, Vec3 position) {
    TouchSlot* slot = FindTouch(source);
    if (!slot || slot->releasePending) return;
    slot->position = position;
    // A press that moves in its first frame stays Down, so the start of the touch is not hidden,
    // though its motion already shows the movement.
    if (slot->phase != TouchPhase::Down) slot->phase = TouchPhase::Move;
}

void SdlInput::ReleaseTouch(int64_t source, Vec3 position) {
    TouchSlot* slot = FindTouch(source);
    if (!slot || slot->releasePending) return;
    slot->position = position;
    // Switching straight to Up would hide the press from game code, so the release waits for the
    // next AgeTouches.
    if (slot->phase == TouchPhase::Down) slot->releasePending = true;
    else slot->phase = TouchPhase::Up;
}

void SdlInput::PublishTouches() {
    state_.touches.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        const TouchSlot& slot = touches_[i];
        if (!slot.active) continue;
        // The slot index serves as the finger number: it stays the same for the whole touch and is
        // reused once the slot is free.
        state_.touches.push_back({static_cast<int>(i), slot.position, slot.position - slot.framePosition, slot.phase});
    }
}
