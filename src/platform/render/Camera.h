// A view into the scene. Several cameras may exist; the enabled one with the highest depth is drawn.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    float fieldOfView = 60;
    float depth = 0;
    // What is seen only through this camera (the van's cockpit from the driver's seat): the camera
    // switch makes it active while this camera is the view.
    Ref<SceneObject> interior;
    static void Describe(TypeBuilder<Camera>& type);
};
