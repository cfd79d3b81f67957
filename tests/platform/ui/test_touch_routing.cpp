// Touches on the retained UI: the topmost element gets them, a click is a press and a release on
// the same button, hold buttons stay held under their fingers (several at once), and the
// overlay above everything takes its touches first.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiScene.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// Looks in the engine's own list of held screen buttons instead of asking Input::Held, so it shows
// what the UI itself put there. The InputState service must exist, as the pointer is used
// unchecked.
bool ScreenHeld(const UiScene& s, const std::string& name) {
    const auto& held = s.engine.service<InputState>()->screenButtonsHeld;
    return std::find(held.begin(), held.end(), name) != held.end();
}

TEST(TouchRoutingTest, TheTopmostButtonGetsTheClickAndACoveredOneGetsNothing) {
    UiScene s;
    SceneObject& canvas = s.AddCanvas("C");
    int under = 0, over = 0, covered = 0;
    s.AddButton(canvas, "Under", {100, 100, 200, 100}, &under);
    s.AddButton(canvas, "Over", {150, 100, 200, 100}, &over);  // later in tree order: on top
    s.AddButton(canvas, "Covered", {600, 100, 200, 100}, &covered);
    SceneObject& panel = s.AddElement(s.AddCanvas("Panel", 5), "Background", Anchor::TopLeft, {550, 50, 400, 300});
    panel.Attach<Image>();
    // A label on a button lets its touches through to the button.
    s.AddElement(canvas, "Label", Anchor::TopLeft, {100, 100, 200, 100}).Attach<Text>().text = "Play";

    // x = 160 lies in both Under (100 to 300) and Over (150 to 350), and Over wins. x = 120 lies
    // only in Under. x = 650 lies in Covered, but the panel spans 550 to 950 on a canvas of higher
    // order and takes the tap.
    s.Tap(160, 150);
    s.Tap(120, 150);
    s.Tap(650, 150);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(covered, 0);
    // Nothing but the panel changes, so the same tap now reaching Covered shows that the panel had
    // been blocking it.
    panel.SetActive(false);
    s.Tap(650, 150);
    EXPECT_EQ(covered, 1);
}

TEST(TouchRoutingTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    UiScene s;
    SceneObject& canvas = s.AddCanvas("C");
    int a = 0, b = 0;
    Button& buttonA = s.AddButton(canvas, "A", {0, 0, 100, 100}, &a);
    s.AddButton(canvas, "B", {200, 0, 100, 100}, &b);

    s.Touch(0, 50, 50, TouchPhase::Down);
    s.Frame();
    EXPECT_TRUE(buttonA.pressed());
    EXPECT_FLOAT_EQ(s.ui.drawList().draws()[0].color.r, Image::kPressedShade);  // the pressed look
    s.Touch(0, 250, 50, TouchPhase::Move);
    s.Frame();
    s.Touch(0, 250, 50, TouchPhase::Up);  // lifted over B: neither is clicked
    s.Frame();
    EXPECT_EQ(a + b, 0);
    EXPECT_FALSE(buttonA.pressed());

    s.Touch(0, 50, 50, TouchPhase::Down);
    s.Frame();
    // Sliding about inside the button keeps the press alive, so the lift at (60, 40) still counts
    // as a click.
    s.Touch(0, 60, 40, TouchPhase::Move);
    s.Frame();
    s.Touch(0, 60, 40, TouchPhase::Up);
    s.Frame();
    EXPECT_EQ(a, 1);

    s.Touch(0, 50, 50, TouchPhase::Down);
    s.Frame();
    // A cancelled touch ends the press without a click, even though the finger never left the
    // button.
    s.Touch(0, 50, 50, TouchPhase::Cancel);
    s.Frame();
    EXPECT_EQ(a, 1);
}

TEST(TouchRoutingTest, AButtonThatIsNotInteractableShowsDisabledAndSwallowsTouches) {
    UiScene s;
    SceneObject& canvas = s.AddCanvas("C");
    int below = 0, disabled = 0;
    // Both buttons fill the same rectangle, and Disabled, added second, is on top. The sum of the
    // two counters staying zero shows that the touch neither clicks it nor falls through to Below.
    // Its image is draw 1 for the same reason.
    s.AddButton(canvas, "Below", {0, 0, 100, 100}, &below);
    Button& button = s.AddButton(canvas, "Disabled", {0, 0, 100, 100}, &disabled);
    button.interactable = false;
    s.Tap(50, 50);
    EXPECT_EQ(below + disabled, 0);
    EXPECT_FLOAT_EQ(s.ui.drawList().draws()[1].color.a, Image::kDisabledAlpha);
    button.interactable = true;
    s.Tap(50, 50);
    EXPECT_EQ(disabled, 1);
}

TEST(TouchRoutingTest, APressPlaysTheCanvasClickSoundOnce) {
    UiScene s;
    RecordingAudio audio;
    s.engine.SetService<AudioDevice>(&audio);
    SceneObject& canvas = s.AddCanvas("C");
    auto clip = std::make_shared<AudioClip>(AudioClip{"sounds/click.wav", nullptr});
    canvas.FindComponent<Canvas>()->clickSound = clip;
    int clicks = 0;
    s.AddButton(canvas, "B", {0, 0, 100, 100}, &clicks);
    s.Tap(50, 50);
    s.Tap(500, 500);  // on nothing: no sound
    EXPECT_EQ(audio.CountPlays("sounds/click.wav"), 1);
    EXPECT_EQ(audio.events().size(), 1u);
}

TEST(TouchRoutingTest, HoldButtonsStayHeldUnderTheirFingersSeveralAtOnce) {
    UiScene s;
    SceneObject& canvas = s.AddCanvas("C");
    // The name serves twice: as the scene object's name and as the button name that the tests pass
    // to Input::Held.
    auto hold = [&](const char* name, Rect r) -> HoldButton& {
        SceneObject& o = s.AddElement(canvas, name, Anchor::TopLeft, r);
        o.Attach<Image>();
        HoldButton& b = o.Attach<HoldButton>();
        b.button = name;
        return b;
    };
    hold("Throttle", {1000, 500, 150, 250});
    hold("SteerLeft", {50, 550, 150, 150});

    s.Touch(1, 1050, 600, TouchPhase::Down);  // a thumb on the throttle
    s.Frame();
    EXPECT_TRUE(Input::Held("Throttle"));
    // A scripted touch lasts for one frame, so a finger that stays down is sent again, as Hold if
    // it is still or Move if it slides.
    s.Touch(1, 1050, 600, TouchPhase::Hold);
    s.Touch(2, 100, 600, TouchPhase::Down);  // the other on the left steer button
    s.Frame();
    EXPECT_TRUE(Input::Held("Throttle"));
    EXPECT_TRUE(Input::Held("SteerLeft"));
    // The throttle spans x from 1000 to 1150, so 900 is outside it. The finger is still down,
    // which lets the later Move back to 1050 take hold again without a new press.
    s.Touch(1, 900, 600, TouchPhase::Move);  // slides off the throttle: lets go
    s.Touch(2, 100, 600, TouchPhase::Hold);
    s.Frame();
    EXPECT_FALSE(Input::Held("Throttle"));
    EXPECT_TRUE(Input::Held("SteerLeft"));
    s.Touch(1, 1050, 600, TouchPhase::Move);  // and back on: holds again
    s.Touch(2, 100, 600, TouchPhase::Up);
    s.Frame();
    EXPECT_TRUE(ScreenHeld(s, "Throttle"));
    EXPECT_FALSE(ScreenHeld(s, "SteerLeft"));
    // The panel goes away under the finger: the button lets go at once.
    canvas.SetActive(false);
    s.Touch(1, 1050, 600, TouchPhase::Hold);
    s.Frame();
    EXPECT_FALSE(Input::Held("Throttle"));
}

TEST(TouchRoutingTest, ASliderFollowsItsFingerAndReportsEachChange) {
    UiScene s;
    Slider& slider = s.AddElement(s.AddCanvas("C"), "S", Anchor::TopLeft, {100, 100, 400, 40}).Attach<Slider>();
    slider.maxValue = 10;
    int changes = 0;
    slider.onValueChanged.Listen([&] { ++changes; });
    // The slider runs from x = 100 to 500, so a touch at 200 is a quarter of the way along, and a
    // quarter of 10 is 2.5.
    s.Touch(0, 200, 120, TouchPhase::Down);
    s.Frame();
    EXPECT_FLOAT_EQ(slider.value, 2.5f);
    // (900 - 100) / 400 = 2 is past the end and is clamped to the maximum. The slider keeps
    // following although y = 300 is well below it.
    s.Touch(0, 900, 300, TouchPhase::Move);  // dragged beyond the end, off the slider
    s.Frame();
    EXPECT_FLOAT_EQ(slider.value, 10);
    s.Touch(0, 900, 300, TouchPhase::Hold);
    s.Frame();
    // The press and the drag each changed the value; the Hold left it at 10 and so reported
    // nothing.
    EXPECT_EQ(changes, 2);
}

// Stands in for an overlay that covers the whole screen: while open it claims any touch offered to
// it by returning true, and while closed it lets them pass uncounted.
struct FullScreenOverlay : UiOverlay {
    bool open = false;
    int taken = 0;
    bool TakeTouch(const ::Touch&, UiPoint) override {
        if (open) ++taken;
        return open;
    }
};

TEST(TouchRoutingTest, TheOverlayAboveEverythingTakesItsTouchesFirst) {
    UiScene s;
    FullScreenOverlay overlay;
    s.ui.SetOverlay(&overlay);
    int clicks = 0;
    // Even a canvas order as high as 1000 does not put the button ahead of the overlay.
    s.AddButton(s.AddCanvas("C", 1000), "B", {0, 0, 100, 100}, &clicks);
    overlay.open = true;
    s.Tap(50, 50);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(overlay.taken, 2);  // the press and the release
    overlay.open = false;
    s.Tap(50, 50);
    EXPECT_EQ(clicks, 1);
}

TEST(TouchRoutingTest, InjectedTouchesTakeTheFingersPath) {
    UiScene s;
    int clicks = 0;
    s.AddButton(s.AddCanvas("C"), "B", {0, 0, 100, 100}, &clicks);
    ::Touch t;
    t.finger = 7;
    // Injected positions are measured from the bottom of the screen, unlike those given to
    // UiScene::Touch: 750 on a screen 800 high is 50 below the top. The phase is left at its
    // default, which acts as the press.
    t.position = {50, 750, 0};
    s.ui.InjectTouch(t);
    s.Frame();
    t.phase = TouchPhase::Up;
    s.ui.InjectTouch(t);
    s.Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
