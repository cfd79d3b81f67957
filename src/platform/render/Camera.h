// A view into the scene. Several cameras may exist; the enabled one with the highest depth is drawn.
#pragma once

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class Camera : public Component {
public:
    float fieldOfView = 60;
    float depth = 0;
    static void Describe(TypeBuilder<Camera>& type);
};
