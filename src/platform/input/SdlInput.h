// The desktop input backend, a frame hook: at the start of every frame it drains SDL's events and
// fills the InputState service. Arrow keys and WASD drive the axes "Vertical" (up: throttle, down:
// brake) and "Horizontal" (right positive), moving toward the keys at kAxisSpeed per second like
// a controller's stick and snapping through zero when reversed; Space holds "Handbrake", J holds
// "Jump"; every key pressed shows in keysDown for one frame by its lower-case SDL name ("escape",
// "space", "a"). The left mouse button and touch-screen fingers are touches in pixels from the
// window's bottom-left corner: a press shows Began (a tap that is pressed and released within one
// frame still shows Began, then Ended on the next). Closing the window sets quitRequested().
// A game controller drives too: the left stick steers ("Horizontal"), the right trigger is the
// throttle and the left one the brake ("Vertical"), A holds "Handbrake", B and Back press
// "escape" (the back key), as a phone's back key (SDL's "AC Back") does. The tilt comes from the
// device's accelerometer (SDL's sensors; a landscape phone's long axis is the sideways tilt);
// without one, the steering keys stand in, tilting to kStandInTilt g.
//
//   SdlInput input(engine, window.sdlWindow());
//   while (!input.quitRequested()) engine.RunFrame(frameSeconds);
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

class SdlInput final : public FrameHook {
public:
    // WindowEventsOnly keeps the window responsive and reports quitting while another backend
    // (the autopilot's scripted input) provides the player's input.
    enum class Role { PlayerInput, WindowEventsOnly };
    static constexpr float kAxisSpeed = 3;
    static constexpr int kMaxTouches = 10;
    static constexpr float kStandInTilt = 0.5f;       // g, full steer
    static constexpr float kStickDeadZone = 0.15f;    // of the stick's travel
    static constexpr float kStandardGravity = 9.80665f;

    // `window` sizes touch positions; nullptr: the window each event names.
    explicit SdlInput(Engine& engine, SDL_Window* window = nullptr, Role role = Role::PlayerInput);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void OnFrameStart() override;
    bool quitRequested() const { return quitRequested_; }
    const InputState& state() const { return state_; }

private:
    enum Key { kUp, kW, kDown, kS, kLeft, kA, kRight, kD, kSpace, kJ, kKeyCount };
    struct TouchSlot {
        bool active = false;
        int64_t source = 0;  // which mouse or finger holds it
        Vec3 position, framePosition;
        TouchPhase phase = TouchPhase::Down;
        bool releasePending = false;  // released in the frame it began: Ended next frame
    };
    static constexpr int64_t kMouseSource = -1;

    void Handle(const SDL_Event& event);
    void SetKey(int32_t keycode, bool down);
    void SetButton(const char* name, bool held);
    void ReleaseAllKeys();
    void AgeTouches();
    void PressTouch(int64_t source, Vec3 position);
    void MoveTouch(int64_t source, Vec3 position);
    void ReleaseTouch(int64_t source, Vec3 position);
    TouchSlot* FindTouch(int64_t source);
    void PublishTouches();
    // Window pixels from an event's coordinates: y flipped so that the origin is bottom-left.
    Vec3 ScreenPoint(uint32_t windowId, float x, float y, bool normalized) const;
    void UpdateAxis(float& axis, float target, float dt) const;
    void OpenController(int deviceIndex);
    void CloseController(int32_t instanceId);
    void ReadController();
    void ReadTilt();

    Engine& engine_;
    SDL_Window* window_;
    bool eventsReady_ = false;
    bool quitRequested_ = false;
    std::array<bool, kKeyCount> held_{};
    std::array<TouchSlot, kMaxTouches> touches_{};
    InputState state_;
    float* vertical_;
    float* horizontal_;
    float keyVertical_ = 0, keyHorizontal_ = 0;  // the keys' part, ramped like a stick
    bool controllersReady_ = false;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;
};
