// Turns the garage van about the vertical axis while one finger (or the mouse) drags inside the
// drag area, a 150 x 150 pixel square in the bottom-left corner of the screen.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class CarRotation : public Component {
public:
    static constexpr float kDragAreaPixels = 150;

    Ref<SceneObject> Car;
    float RotationSpeed = 1;  // degrees per pixel of finger movement

    static void Describe(TypeBuilder<CarRotation>& type);

    void OnFrame() override;
};
