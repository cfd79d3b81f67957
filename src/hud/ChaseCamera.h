// The chase camera: rides behind and above the van (its parent) at `offset`, catching up with
// it smoothly rather than being bolted to it, and looks at a point `lookHeight` above the van.
// Between the van and where it wants to be it casts a ray; when a wall or a building is in the
// way it is pulled in along that ray, so it never sits inside or behind a wall.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class ChaseCamera : public Component {
public:
    Vec3 offset{0, 4.5f, -11};   // in the van's space
    float lookHeight = 1.6f;     // metres above the van's origin
    float rayHeight = 2.6f;      // the ray starts this high above the van: clear of its roof
    float followRate = 5;        // per second: how quickly it catches up with its place
    float wallMargin = 0.5f;     // metres kept in front of a wall

    static void Describe(TypeBuilder<ChaseCamera>& type);

    void OnEnabled() override { placed_ = false; }
    void OnLateFrame() override;

private:
    Vec3 position_;  // world position of the last frame
    bool placed_ = false;
};
