// The vehicle package's on-screen steering wheel, a retained UI element: a finger that goes down
// on it turns it by the angle it sweeps around the wheel's centre (clockwise positive, up to
// kSteeringWheelFullLock either way); let go, it turns back to straight ahead at `returnSpeed`.
// Its angle feeds the van's CarController (the object tagged "Player") every frame. Drawn as its
// picture turned by the angle, round on any screen shape (its Placement is in reference units).
#pragma once

#include <memory>

#include "platform/core/SceneObject.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;
class CarController;

class SteeringWheel : public UiElement {
public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::White();
    float returnSpeed = 360;  // degrees per second back to straight ahead once let go

    static void Describe(TypeBuilder<SteeringWheel>& type);

    float angle() const { return angle_; }
    bool held() const { return finger_ >= 0; }

    void OnFrame() override;
    void OnDisabled() override;

    void AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const override;
    bool isControl() const override { return true; }
    bool takesTouches() const override { return true; }
    void TouchDown(int finger, UiPoint at, const Rect& rect) override;
    void TouchMove(int finger, UiPoint at, const Rect& rect) override;
    void TouchUp(int finger, UiPoint at, bool overThis) override;
    void TouchCancel(int finger) override;

private:
    static float AngleAround(UiPoint at, const Rect& rect);  // degrees clockwise from twelve o'clock
    CarController* Car();

    float angle_ = 0;
    float fingerAngle_ = 0;
    int finger_ = -1;
    Ref<CarController> car_;
};
