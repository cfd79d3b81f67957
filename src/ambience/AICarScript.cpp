/*
 * Drives a car along path_, which is filled once, on the first frame. On later calls the path is
 * checked, then Steer aims the front wheels at the current node and may advance the index, and
 * Drive sets the rear wheels' torque from the measured speed. The check has to come first, because
 * Steer indexes path_ and dereferences the node without testing either.
 */
#include "ambience/AICarScript.h"

#include <algorithm>
#include <cmath>

#include "ambience/PathScript.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsBody.h"

void AICarScript::Describe(TypeBuilder<AICarScript>& type) {
    type.Field("pathGroup", &AICarScript::pathGroup)
        .Field("maxSteer", &AICarScript::maxSteer)
        .Field("WheelFL", &AICarScript::WheelFL)
        .Field("WheelFR", &AICarScript::WheelFR)
        .Field("wheelRL", &AICarScript::wheelRL)
        .Field("wheelRR", &AICarScript::wheelRR)
        .Field("currentPathObj", &AICarScript::currentPathObj)
        .Field("distFromPath", &AICarScript::distFromPath)
        .Field("topSpeed", &AICarScript::topSpeed)
        .Field("maxTorque", &AICarScript::maxTorque)
        .Field("BrakeTorque", &AICarScript::BrakeTorque)
        .Field("centerOfMass", &AICarScript::centerOfMass);
}

void AICarScript::OnFirstFrame() {
    if (pathGroup) PathScript::NodesOf(*pathGroup, path_);
    if (auto* body = FindComponent<PhysicsBody>()) body->SetCenterOfMass(centerOfMass);
}

// Drops destroyed nodes and keeps the index inside the loop; false when no loop is left.
bool AICarScript::KeepPathUsable() {
    if (std::any_of(path_.begin(), path_.end(), [](const Ref<SceneObject>& n) { return !n; }))
        std::erase_if(path_, [](const Ref<SceneObject>& n) { return !n; });
    int loop = static_cast<int>(path_.size()) - 1;
    if (loop < 1) {
        if (!warned_)
            Log::Warning("AICarScript on '" + sceneObject().Path() +
                         "': the traffic path needs at least two nodes; the car stays where it is");
        warned_ = true;
        return false;
    }
    // The second remainder brings negative indices into range: with a loop of 4, -1 becomes 3 and
    // 9 becomes 1.
    if (currentPathObj < 0 || currentPathObj >= loop) currentPathObj = ((currentPathObj % loop) + loop) % loop;
    return true;
}

void AICarScript::OnFrame() {
    if (!KeepPathUsable()) {
        Halt();
        return;
    }
    Steer();
    Drive();
}

void AICarScript::Steer() {
    Vec3 node = path_[static_cast<size_t>(currentPathObj)]->transform().position();
    Transform& car = transform();
    // Taking the node at the car's own height keeps height differences out of both the steering
    // and the arrival distance.
    Vec3 v = car.WorldToLocalPoint({node.x, car.position().y, node.z});
    // For a node 3 to the side and 4 ahead the length is 5, so a maxSteer of 15 gives 15 * 3 / 5 =
    // 9 degrees.
    float length = v.Length();
    // Standing on the node there is no direction to steer to: straight ahead.
    float angle = length > 1e-4f ? maxSteer * v.x / length : 0.0f;
    if (!std::isfinite(angle)) angle = 0;
    for (const Ref<WheelCollider>& wheel : {WheelFL, WheelFR})
        if (wheel) wheel->steerAngle = angle;
    // The new index is steered to from the next frame on. With five nodes, index 3 steps to 4, the
    // closing node, and so goes to 0.
    if (length <= distFromPath) {
        ++currentPathObj;
        if (currentPathObj == static_cast<int>(path_.size()) - 1) currentPathObj = 0;
    }
}

void AICarScript::Drive() {
    if (!wheelRL) return;
    // Wheel circumference, with 6 standing for 2 pi, times rpm, turned from metres per minute into
    // km/h. A radius of 0.4 at 200 rpm gives 28.8, rounded to 29; that is above the default
    // topSpeed, so the car brakes.
    float measured = 6 * wheelRL->radius * wheelRL->rpm() * 60 / 1000;
    currentSpeed = std::isfinite(measured) ? std::nearbyint(measured) : 0.0f;  // ties to even
    bool under = currentSpeed <= topSpeed;
    for (const Ref<WheelCollider>& wheel : {wheelRL, wheelRR}) {
        if (!wheel) continue;
        wheel->motorTorque = under ? maxTorque : 0;
        wheel->brakeTorque = under ? 0 : BrakeTorque;
    }
}

bool AICarScript::braking() const { return wheelRL && wheelRL->brakeTorque > 0; }

// Runs on every frame without a usable path. Unlike Drive it brakes the front wheels as well.
void AICarScript::Halt() {
    for (const Ref<WheelCollider>& wheel : {WheelFL, WheelFR, wheelRL, wheelRR}) {
        if (!wheel) continue;
        wheel->steerAngle = 0;
        wheel->motorTorque = 0;
        wheel->brakeTorque = BrakeTorque;
    }
}
