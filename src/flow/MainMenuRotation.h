// Moves its object (the garage camera) toward the paint viewpoint every frame while enabled; the
// main menu enables it when the paint view is entered. It never turns the camera and never stops
// by itself.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class MainMenuRotation : public Component {
public:
    Ref<SceneObject> pointCar;  // the paint viewpoint

    static void Describe(TypeBuilder<MainMenuRotation>& type);

    void OnFirstFrame() override;
    void OnFrame() override;
};
