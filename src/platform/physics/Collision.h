// What a collision callback receives: the other side of a new physical contact.
#pragma once

#include "platform/core/Math.h"

class Collider;
class SceneObject;

struct Collision {
    SceneObject* sceneObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    Vec3 point;
    Vec3 normal;
    float relativeSpeed = 0;
};
