// The on-screen driving controls of the driving scene, driven through scripted touches and tilt
// as a player's fingers and phone would: the controls shown in each steering mode, the pedals
// and steer buttons held by fingers (several at once), the steering wheel turned by dragging,
// and the van answering each.
#include <gtest/gtest.h>

#include "../../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "platform/input/Input.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SteeringWheel.h"

namespace {

class DrivingControlsTest : public GameFixture {
protected:
    void SetUp() override {
        LevelsGUI::levelNumber = 1;
        ASSERT_TRUE(game.LoadScene("1"));
        Frames(2);
        van = game.engine().FindByTag("Player")->FindComponent<CarController>();
        ASSERT_TRUE(van && van->mobileControls);
    }
    // The centre of a control, in screen pixels from the top-left corner.
    UiPoint Centre(const std::string& control) {
        SceneObject* object = Find("GUI/HUD/GamePlayButtons/DrivoPanel/" + control);
        EXPECT_TRUE(object) << control;
        std::optional<Rect> r = object ? game.ui().RectOf(*object) : std::nullopt;
        EXPECT_TRUE(r) << control << " is not on screen";
        return r ? UiPoint{r->x + r->width / 2, r->y + r->height / 2} : UiPoint{};
    }
    void Finger(int finger, UiPoint at, TouchPhase phase) {
        Touch t;
        t.finger = finger;
        t.position = {at.x, 800 - at.y, 0};
        t.phase = phase;
        game.input().AddTouch(t);
    }
    bool Shown(const std::string& control) {
        SceneObject* object = Find("GUI/HUD/GamePlayButtons/DrivoPanel/" + control);
        return object && object->activeInTree();
    }
    Vec3 VanPosition() { return van->transform().position(); }

    CarController* van = nullptr;
};

TEST_F(DrivingControlsTest, EachSteeringModeShowsOnlyItsOwnControls) {
    struct Case {
        bool mobile, wheel, tilt;
        bool buttons, wheelShown;
    };
    for (Case c : {Case{true, false, false, true, false}, {true, true, false, false, true},
                   {true, false, true, false, false}, {false, true, false, false, false}}) {
        van->mobileControls = c.mobile, van->steeringWheel = c.wheel, van->tiltSteering = c.tilt;
        Frames(1);
        EXPECT_EQ(Shown("SteerButtons/Left"), c.buttons) << c.mobile << c.wheel << c.tilt;
        EXPECT_EQ(Shown("SteerButtons/Right"), c.buttons);
        EXPECT_EQ(Shown("SteeringWheel"), c.wheelShown);
        EXPECT_TRUE(Shown("Throttle") && Shown("Brake") && Shown("Handbrake"));
    }
}

TEST_F(DrivingControlsTest, AThumbOnTheThrottleAndTheOtherOnASteerButtonDriveAndTurnTheVan) {
    Vec3 start = VanPosition();
    UiPoint throttle = Centre("Throttle"), right = Centre("SteerButtons/Right");
    Finger(1, throttle, TouchPhase::Down);
    Frames(1);
    for (int i = 0; i < 120; ++i) {
        Finger(1, throttle, TouchPhase::Hold);
        if (i == 60) Finger(2, right, TouchPhase::Down);
        else if (i > 60) Finger(2, right, TouchPhase::Hold);
        Frames(1);
        if (i > 60) {
            EXPECT_TRUE(Input::Held("Throttle") && Input::Held("SteerRight"));
        }
    }
    Vec3 moved = VanPosition() - start;
    EXPECT_GT(van->speed, 5);
    EXPECT_GT(moved.z, 3);   // forward, the level's road runs along +z
    EXPECT_GT(moved.x, 0.05f);  // and to the right
    Finger(1, throttle, TouchPhase::Up);
    Finger(2, right, TouchPhase::Up);
    Frames(1);
    EXPECT_FALSE(Input::Held("Throttle") || Input::Held("SteerRight"));
}

TEST_F(DrivingControlsTest, DraggingTheWheelTurnsItAndLettingGoBringsItBack) {
    van->steeringWheel = true;
    Frames(1);
    auto* wheel = Find("GUI/HUD/GamePlayButtons/DrivoPanel/SteeringWheel")->FindComponent<SteeringWheel>();
    Rect r = *game.ui().RectOf(wheel->sceneObject());
    UiPoint centre{r.x + r.width / 2, r.y + r.height / 2};
    float radius = r.width * 0.4f;
    Finger(3, {centre.x, centre.y - radius}, TouchPhase::Down);  // twelve o'clock
    Frames(1);
    for (int step = 1; step <= 9; ++step) {  // a quarter turn clockwise, to three o'clock
        float a = step * 10 * 3.14159265f / 180;
        Finger(3, {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)}, TouchPhase::Move);
        Frames(1);
    }
    EXPECT_NEAR(wheel->angle(), 90, 0.5f);
    Finger(3, {centre.x + radius, centre.y}, TouchPhase::Hold);
    Frames(1);  // the van reads the wheel in the next frame's steps
    EXPECT_NEAR(van->onScreenWheelAngle, 90, 0.5f);
    Finger(3, {centre.x + radius, centre.y}, TouchPhase::Up);
    Frames(60);
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_EQ(van->onScreenWheelAngle, 0);
}

TEST_F(DrivingControlsTest, TiltingThePhoneSteersInTiltModeOnly) {
    auto drive = [&](bool tiltMode) {
        van->tiltSteering = tiltMode;
        Vec3 start = VanPosition();
        UiPoint throttle = Centre("Throttle");
        Finger(1, throttle, TouchPhase::Down);
        for (int i = 0; i < 120; ++i) {
            game.input().SetTilt({-0.4f, 0, 0});  // tipped to the left
            Frames(1);
            Finger(1, throttle, TouchPhase::Hold);
        }
        Finger(1, throttle, TouchPhase::Up);
        Frames(1);
        return VanPosition().x - start.x;
    };
    EXPECT_NEAR(drive(false), 0, 0.05f);  // the buttons' mode ignores the tilt
    EXPECT_LT(drive(true), -0.05f);
}

}  // namespace
