// A traffic car: a physics car on four wheel colliders that steers toward the nodes of its traffic
// path one after another and holds its speed under `topSpeed` (full drive below, brakes above).
// It reacts to nothing else. The route is the loop of nodes 0 .. count - 2: the last node closes
// the loop where the first one stands and is never steered to.
// Nodes are held as references: a node destroyed in play drops out of the loop. A path of fewer
// than two nodes leaves the car braked where it stands (logged once); a start index outside the
// loop is wrapped into it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/WheelCollider.h"

template <class T>
class TypeBuilder;

class AICarScript : public Component {
public:
    Ref<SceneObject> pathGroup;
    float maxSteer = 15;  // degrees, for a node straight to the side
    Ref<WheelCollider> WheelFL, WheelFR, wheelRL, wheelRR;
    int currentPathObj = 0;
    float distFromPath = 4;
    float currentSpeed = 0;  // whole numbers, about 3.4 per m/s
    float topSpeed = 25;
    float maxTorque = 300;
    float BrakeTorque = 1500;
    Vec3 centerOfMass;

    static void Describe(TypeBuilder<AICarScript>& type);

    const std::vector<Ref<SceneObject>>& path() const { return path_; }

    void OnFirstFrame() override;
    void OnFrame() override;
    // The rear wheels' brakes are on (held above the top speed, or halted).
    bool braking() const;

private:
    bool KeepPathUsable();
    void Steer();
    void Drive();
    void Halt();

    std::vector<Ref<SceneObject>> path_;
    bool warned_ = false;
};
