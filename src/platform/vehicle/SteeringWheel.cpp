/*
 * Keeps a wheel angle that one finger at a time can turn, and hands it to the van's controller
 * every frame. Touch events add up the finger's sweep around the centre; OnFrame unwinds the angle
 * while no finger holds the wheel and then publishes it. The finger id doubles as the held state,
 * with -1 meaning free.
 */
#include "platform/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/SteeringModes.h"

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;
}

void SteeringWheel::Describe(TypeBuilder<SteeringWheel>& type) {
    type.Field("sprite", &SteeringWheel::sprite)
        .Field("color", &SteeringWheel::color)
        .Field("returnSpeed", &SteeringWheel::returnSpeed);
}

CarController* SteeringWheel::Car() {
    if (!car_)
        if (SceneObject* van = engine().FindByTag("Player")) car_ = Ref<CarController>(van->FindComponent<CarController>());
    return car_.get();
}

float SteeringWheel::AngleAround(UiPoint at, const Rect& rect) {
    float dx = at.x - (rect.x + rect.width / 2), dy = at.y - (rect.y + rect.height / 2);
    // Swapping the arguments and negating y, which grows downwards, puts zero at the top and makes
    // clockwise positive: a point straight to the right gives 90.
    return std::atan2(dx, -dy) * kDegrees;
}

void SteeringWheel::OnFrame() {
    if (!held() && angle_ != 0) {
        float step = returnSpeed * Time::deltaTime();
        // Stops at zero, so a long frame cannot swing the wheel past centre.
        angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
    if (CarController* car = Car()) car->onScreenWheelAngle = angle_;
}

void SteeringWheel::OnDisabled() {
    finger_ = -1;
    angle_ = 0;
    // OnFrame no longer clears the reading once disabled, so the car would keep the last angle as
    // its steering.
    if (CarController* car = car_.get()) car->onScreenWheelAngle = 0;
}

void SteeringWheel::AddDraws(UiDrawList& list, const Rect& rect, float, UiLook) const {
    UiDraw d;
    d.rect = rect;
    d.color = color;
    d.texture = sprite.get();
    d.round = !sprite;
    d.angle = angle_;
    list.Quad(d);
}

void SteeringWheel::TouchDown(int finger, UiPoint at, const Rect& rect) {
    if (held()) return;  // one hand on the wheel
    finger_ = finger;
    // Only the starting direction is stored; the wheel does not jump to the finger.
    fingerAngle_ = AngleAround(at, rect);
}

void SteeringWheel::TouchMove(int finger, UiPoint at, const Rect& rect) {
    if (finger != finger_) return;
    float now = AngleAround(at, rect);
    // Takes the short way across the bottom of the wheel: from 170 to -170 degrees the difference
    // is -340, which becomes a sweep of 20.
    float sweep = std::remainder(now - fingerAngle_, 360.0f);
    fingerAngle_ = now;
    if (!std::isnan(sweep)) angle_ = std::clamp(angle_ + sweep, -kSteeringWheelFullLock, kSteeringWheelFullLock);
}

void SteeringWheel::TouchUp(int finger, UiPoint, bool) { TouchCancel(finger); }

void SteeringWheel::TouchCancel(int finger) {
    if (finger == finger_) finger_ = -1;
}
