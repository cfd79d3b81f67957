// The SDL input backend fed with synthetic events (SDL_PushEvent) on SDL's dummy video driver,
// read back the way game code reads it, through Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace {

// A fixed step makes ramps countable in frames: 30 frames are half a second.
constexpr float kFrame = 1.0f / 60;
// SDL counts y downward from the top, while touches count upward from the bottom, so expected
// positions are this height minus the event's y.
constexpr int kWindowHeight = 300;

// Each test pushes events into SDL's queue and then runs engine frames. The backend picks the
// events up during a frame, so a check made before the next frame still sees the old state.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when the video subsystem starts, so it has to be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input test", 0, 0, 400, kWindowHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        input = std::make_unique<SdlInput>(engine, window);
        engine.RunFrame(kFrame);  // drains what SDL posted about the new window
    }
    void TearDown() override {
        // The backend was given the window, so it goes before the window does. GoogleTest calls
        // TearDown even when an ASSERT has stopped SetUp, which is why the window may still be
        // null here.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Fills in the key code and leaves the scancode at zero, so these tests rely on the backend
    // telling keys apart by key code.
    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        event.key.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }
    // Motion events carry relative movement of 0, so the motion the tests expect has to come from
    // the difference between positions. They also claim the left button is held even when no press
    // came before, so a touch must start from a press and not from that mask.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion = {type, 0, SDL_GetWindowID(window), which, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            event.button.type = type;
            event.button.windowID = SDL_GetWindowID(window);
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    // Coordinates are fractions of the window from 0 to 1, measured from the top left. The fixed
    // finger id ties the down and up events to one touch.
    void Finger(Uint32 type, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.type = type;
        event.tfinger.fingerId = 7;
        event.tfinger.x = x;
        event.tfinger.y = y;
        event.tfinger.windowID = SDL_GetWindowID(window);
        SDL_PushEvent(&event);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }

    Engine engine;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlInput> input;
};

TEST_F(SdlInputTest, DrivingKeysHoldTheAxesAndButtonsTheVanReads) {
    struct Case {
        SDL_Keycode key;
        const char* axis;  // or nullptr for a button
        float value;
        const char* button;
    } cases[] = {
        {SDLK_UP, "Vertical", 1, nullptr},     {SDLK_w, "Vertical", 1, nullptr},
        {SDLK_DOWN, "Vertical", -1, nullptr},  {SDLK_s, "Vertical", -1, nullptr},
        {SDLK_RIGHT, "Horizontal", 1, nullptr}, {SDLK_d, "Horizontal", 1, nullptr},
        {SDLK_LEFT, "Horizontal", -1, nullptr}, {SDLK_a, "Horizontal", -1, nullptr},
        {SDLK_SPACE, nullptr, 0, "Handbrake"}, {SDLK_j, nullptr, 0, "Jump"},
    };
    // Each key is released and given 30 frames to settle, so the next case starts with both axes
    // at rest and no button held.
    for (const Case& c : cases) {
        Key(c.key, true);
        Frames(30);
        if (c.axis) EXPECT_FLOAT_EQ(Input::Axis(c.axis), c.value) << SDL_GetKeyName(c.key);
        else EXPECT_TRUE(Input::Held(c.button)) << SDL_GetKeyName(c.key);
        Key(c.key, false);
        Frames(30);
        EXPECT_EQ(Input::Axis("Vertical"), 0) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Input::Axis("Horizontal"), 0) << SDL_GetKeyName(c.key);
        EXPECT_TRUE(input->state().buttonsHeld.empty()) << SDL_GetKeyName(c.key);
    }
}

TEST_F(SdlInputTest, AxesRampLikeAStickAndSnapThroughTheCentreWhenReversed) {
    // The change of an axis in one frame. The checks below expect a linear ramp: one step after 1
    // frame, ten steps after 10, then a stop at 1.
    const float step = SdlInput::kAxisSpeed * kFrame;
    Key(SDLK_UP, true);
    Frames(1);
    EXPECT_NEAR(Input::Axis("Vertical"), step, 1e-5f);
    Frames(9);
    EXPECT_NEAR(Input::Axis("Vertical"), 10 * step, 1e-5f);
    Frames(30);
    EXPECT_FLOAT_EQ(Input::Axis("Vertical"), 1);
    // Release and opposite press arrive in the same frame while the axis stands at 1. The ramp
    // restarts from 0, giving -step rather than 1 - step.
    Key(SDLK_UP, false);
    Key(SDLK_DOWN, true);
    Frames(1);
    EXPECT_NEAR(Input::Axis("Vertical"), -step, 1e-5f) << "braking starts at once, not after the throttle winds down";
    Key(SDLK_DOWN, false);
    // One frame back from -step lands exactly on 0 without overshooting.
    Frames(1);
    EXPECT_EQ(Input::Axis("Vertical"), 0);
    // Both keys of one direction: letting go of one keeps the other's hold.
    Key(SDLK_LEFT, true);
    Key(SDLK_a, true);
    Frames(30);
    Key(SDLK_LEFT, false);
    Frames(5);
    EXPECT_FLOAT_EQ(Input::Axis("Horizontal"), -1);
}

TEST_F(SdlInputTest, APressedKeyIsDownForOneFrameByItsLowerCaseName) {
    Key(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_TRUE(Input::KeyPressed("escape"));
    // The repeat flag marks this as the same press, so it must not count as a new one.
    Key(SDLK_ESCAPE, true, true);  // held: the keyboard repeats
    Frames(1);
    EXPECT_FALSE(Input::KeyPressed("escape"));
    Key(SDLK_ESCAPE, false);
    Key(SDLK_RETURN, true);
    Frames(1);
    EXPECT_TRUE(Input::KeyPressed("return"));
    EXPECT_FALSE(Input::KeyPressed("escape"));
    Key(SDLK_AC_BACK, true);  // a phone's back key
    Frames(1);
    EXPECT_TRUE(Input::KeyPressed("escape"));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfHeldKeys) {
    Key(SDLK_UP, true);
    Key(SDLK_SPACE, true);
    Frames(30);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
    // No key-up event was pushed, so the focus loss alone must release both keys. The frames give
    // the axis time to return to 0.
    Frames(30);
    EXPECT_EQ(Input::Axis("Vertical"), 0);
    EXPECT_FALSE(Input::Held("Handbrake"));
}

// What the game pauses on: the window losing the focus, being minimised, the app going to the
// background; each is reported for the one frame after it.
TEST_F(SdlInputTest, FocusLossMinimisingAndTheBackgroundAreReportedForOneFrame) {
    // The value 0 selects the background case, which is an event type of its own and not a kind of
    // window event.
    for (int windowEvent : {int(SDL_WINDOWEVENT_FOCUS_LOST), int(SDL_WINDOWEVENT_MINIMIZED), 0}) {
        SDL_Event event{};
        if (windowEvent) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = static_cast<Uint8>(windowEvent);
            event.window.windowID = SDL_GetWindowID(window);
        } else {
            event.type = SDL_APP_WILLENTERBACKGROUND;
        }
        // Also confirms that the previous round's report has been cleared before the next event is
        // pushed.
        EXPECT_FALSE(Input::FocusLost());
        SDL_PushEvent(&event);
        Frames(1);
        EXPECT_TRUE(Input::FocusLost()) << windowEvent;
        Frames(1);
        EXPECT_FALSE(Input::FocusLost()) << windowEvent;
    }
}

TEST_F(SdlInputTest, TheMouseIsATouchFromTheBottomLeftThroughEveryPhase) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    Frames(1);
    ASSERT_EQ(Input::TouchesDown(), 1);
    Touch t = Input::TouchAt(0);
    EXPECT_EQ(t.phase, TouchPhase::Down);
    // With a height of 300, y = 50 from the top becomes 250 from the bottom.
    EXPECT_EQ(t.position, (Vec3{100, kWindowHeight - 50, 0}));
    Frames(1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Hold);
    EXPECT_EQ(Input::TouchAt(0).motion, Vec3{});
    // The pointer goes from y = 50 to 40, which is upward on screen, so the motion is +10 in both
    // x and y.
    Mouse(SDL_MOUSEMOTION, 110, 40);
    Frames(1);
    t = Input::TouchAt(0);
    EXPECT_EQ(t.phase, TouchPhase::Move);
    EXPECT_EQ(t.motion, (Vec3{10, 10, 0}));
    Mouse(SDL_MOUSEBUTTONUP, 110, 40);
    Frames(1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Up);
    // The touch is still listed in the frame that reports Up and is gone one frame later.
    Frames(1);
    EXPECT_EQ(Input::TouchesDown(), 0);
    Mouse(SDL_MOUSEMOTION, 5, 5);  // moving without a button is no touch
    Frames(1);
    EXPECT_EQ(Input::TouchesDown(), 0);
}

TEST_F(SdlInputTest, ATapWithinOneFrameStillBeginsThenEnds) {
    Mouse(SDL_MOUSEBUTTONDOWN, 20, 20);
    // Press and release reach the queue before any frame runs. The release is held back one frame,
    // so game code that polls once a frame sees both phases.
    Mouse(SDL_MOUSEBUTTONUP, 20, 20);
    Frames(1);
    ASSERT_EQ(Input::TouchesDown(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Down);
    Frames(1);
    ASSERT_EQ(Input::TouchesDown(), 1);
    EXPECT_EQ(Input::TouchAt(0).phase, TouchPhase::Up);
    Frames(1);
    EXPECT_EQ(Input::TouchesDown(), 0);
}

TEST_F(SdlInputTest, AFingerIsOneTouchInPixelsEvenWithTheMouseEventsSdlAddsForIt) {
    Finger(SDL_FINGERDOWN, 0.25f, 0.5f);
    // SDL marks mouse events it makes from a finger with this id. Counting them as well would turn
    // one finger into two touches.
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 150, SDL_TOUCH_MOUSEID);
    Frames(1);
    ASSERT_EQ(Input::TouchesDown(), 1);
    // The fractions become pixels of the 400 by 300 window: 0.25 * 400 = 100, and (1 - 0.5) * 300
    // = 150 from the bottom.
    EXPECT_EQ(Input::TouchAt(0).position, (Vec3{100, 150, 0}));
    Finger(SDL_FINGERUP, 0.25f, 0.5f);
    // The first frame reports the touch as Up and the second drops it.
    Frames(2);
    EXPECT_EQ(Input::TouchesDown(), 0);
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    EXPECT_FALSE(input->quitRequested());
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    Frames(1);
    EXPECT_TRUE(input->quitRequested());
}

TEST_F(SdlInputTest, WindowEventsOnlyLeavesThePlayersInputToAnotherBackend) {
    // The fixture's own backend goes first, because it would take events from the same queue and
    // act on the key.
    input.reset();
    InputState scripted;
    scripted.axes["Vertical"] = 0.5f;
    engine.SetService<InputState>(&scripted);
    SdlInput events(engine, window, SdlInput::Role::WindowEventsOnly);
    Key(SDLK_DOWN, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Over ten frames a held key would have moved the axis well away from 0.5, so an unchanged
    // value shows the key was ignored. The quit request still has to come through.
    Frames(10);
    EXPECT_EQ(Input::Axis("Vertical"), 0.5f);
    EXPECT_TRUE(events.quitRequested());
}

TEST_F(SdlInputTest, AGameControllerSteersDrivesHoldsTheHandbrakeAndPressesBack) {
    // The hidden test window never has the focus, without which SDL ignores controllers.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A virtual device with the full set of controller axes and buttons and no hats lets the test
    // run without hardware.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    engine.RunFrame(kFrame);  // the controller is plugged in
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Triggers are axes from -32768 (let go) to 32767 (pressed all the way).
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    // The triggers share the vertical axis, right for +1 and left for -1. The unused one must be
    // put at -32768, since 0 is the middle of its range and would read as half pressed.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // One frame is enough to reach the full value: the controller's position is taken as it is,
    // without the ramp that keys go through.
    engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Input::Axis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::Axis("Vertical"), 1);
    EXPECT_TRUE(Input::Held("Handbrake"));
    // 2000 of 32767 is about 6 percent of the stick's travel and must read as exactly 0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the dead zone
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
    engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Input::Axis("Vertical"), -1);  // the brake
    EXPECT_EQ(Input::Axis("Horizontal"), 0);       // the stick rests inside its dead zone
    EXPECT_FALSE(Input::Held("Handbrake"));
    EXPECT_TRUE(Input::KeyPressed("escape"));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    engine.RunFrame(kFrame);  // unplugged: nothing left held
    EXPECT_FALSE(Input::Held("Handbrake"));
}

TEST_F(SdlInputTest, WithoutAnAccelerometerTheSteeringKeysStandInForTheTilt) {
    Key(SDLK_LEFT, true);
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Input::acceleration().x, -SdlInput::kStandInTilt);
    Key(SDLK_LEFT, false);
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0);
}

}  // namespace
