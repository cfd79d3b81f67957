// The chase camera: rides behind and above the van (its parent) at `offset`, catching up with
// it smoothly rather than being bolted to it, and looks at a point `lookHeight` above the van.
// Between the van and where it wants to be it casts a ray; when a wall or a building is in the
// way it is pulled in along that ray, so it never sits inside or behind a wall. Other vehicles
// (traffic, parked cars: anything with a body of its own) do not pull it in: a ray down from the
// camera finds one under it, and the camera rises to keep `vehicleClearance` above its roof,
// easing up and down again rather than jumping. The van's hard hits shake it for a moment
// (CollisionFeel on the van says how hard).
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
    float vehicleClearance = 1.5f;  // metres kept above another vehicle's roof

    static void Describe(TypeBuilder<ChaseCamera>& type);

    void OnEnabled() override {
        placed_ = false;
        lift_ = 0;
    }
    void OnLateFrame() override;

private:
    Vec3 PulledInFrontOfWalls(const Transform& van) const;
    float LiftOverVehicles(const Transform& van, Vec3 place) const;
    Vec3 Shaken(const Transform& van) const;

    Vec3 position_;  // world position of the last frame
    float lift_ = 0;  // metres risen over a vehicle, eased
    bool placed_ = false;
};
