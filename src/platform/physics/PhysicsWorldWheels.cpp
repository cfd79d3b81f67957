// PhysicsWorld's ray-cast wheels: added to a body, steered, driven and braked, and run before each
// sub-step (sense the ground, carry the body, grip).
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"
#include "platform/physics/CollisionGroups.h"

using namespace PhysicsWorldParts;

namespace {

// Returns the first problem found, or an empty string when the wheel is usable. Positive and
// NonNegative also turn down NaN and infinity, so those cannot reach the simulation from here.
std::string ValidateWheel(const WheelDesc& d) {
    if (!IsFinite(d.center)) return "centre must be finite";
    if (!Positive(d.radius)) return "radius must be positive";
    if (!NonNegative(d.suspensionDistance) || !NonNegative(d.spring) || !NonNegative(d.damper)) {
        return "suspension distance, spring and damper must be zero or positive";
    }
    if (!NonNegative(d.forwardFriction) || !NonNegative(d.sidewaysFriction) || !NonNegative(d.rollingResistance)) {
        return "friction and rolling resistance must be zero or positive";
    }
    if (!std::isfinite(d.forceAppPointDistance)) return "force application distance must be finite";
    if (!Positive(d.mass)) return "mass must be positive";
    return {};
}

}  // namespace

// One broadphase query for all of a chassis' wheels: what lies around their rays.
void PhysicsWorld::Impl::GatherGround(const BodyRecord& b, const btTransform& frame, RayCandidates& ground) const {
    // Starts inside out, so the first ray's ends replace both corners. Rays from height 1 to 0.4
    // and from 1.2 to 0.5 give a box from 0.4 to 1.2 high.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    for (WheelId id : b.wheels) {
        btVector3 mount, end;
        // A straight ray lies within the box of its two ends, so adding both ends covers all of
        // it.
        wheels.Get(id)->wheel.Ray(frame, mount, end);
        low.setMin(mount);
        low.setMin(end);
        high.setMax(mount);
        high.setMax(end);
    }
    const btVector3 slack(0.01f, 0.01f, 0.01f);  // rounding can never leave out what a ray's own walk meets
    ground.Gather(world, low - slack, high + slack);
}

// Works in passes over all wheels, not wheel by wheel. Each pass finishes before the next starts,
// so every wheel has sensed the ground before one supports the body, and every grip is planned
// before the first is applied.
void PhysicsWorld::Impl::DriveWheels(BodyRecord& b, float dt) {
    btRigidBody& rb = *b.bulletBody;
    bool kinematic = b.desc.kinematic;
    if (!kinematic && !rb.isActive()) return;  // asleep: nothing moves
    btTransform frame = BodyFrame(b);
    // The chassis itself is left out, or a wheel's ray could take its own body for ground.
    RayCandidates ground(CollisionGroup::kWheelRay, &rb);
    GatherGround(b, frame, ground);
    if (kinematic) {  // still sensed, so drawn wheels sit on the ground
        for (WheelId id : b.wheels) {
            RaycastWheel& wheel = wheels.Get(id)->wheel;
            wheel.Sense(world, ground, rb, frame);
            wheel.Halt();
        }
        // A kinematic body stops here: no Support or grip pass runs for it.
        return;
    }
    int grounded = 0;
    for (WheelId id : b.wheels) {
        RaycastWheel& wheel = wheels.Get(id)->wheel;
        wheel.Sense(world, ground, rb, frame);
        // The count must be complete before PlanGrip, which gets the same number for every wheel:
        // with one of four in the air, each is given 3.
        grounded += wheel.Grounded() ? 1 : 0;
    }
    for (WheelId id : b.wheels) wheels.Get(id)->wheel.Support(rb, dt);
    for (WheelId id : b.wheels) wheels.Get(id)->wheel.PlanGrip(rb, frame, grounded, dt);
    for (WheelId id : b.wheels) wheels.Get(id)->wheel.ApplyGrip(rb);
}

WheelId PhysicsWorld::AddWheel(BodyId body, const WheelDesc& desc) {
    Impl& w = *impl_;
    BodyRecord* b = w.bodies.Get(body);
    if (!b) return {};
    if (std::string error = ValidateWheel(desc); !error.empty()) {
        Log::Error("PhysicsWorld::AddWheel: " + error);
        return {};
    }
    WheelId id = w.wheels.Insert(WheelRecord{body, RaycastWheel(desc)});
    // The link is kept on both sides, the wheel naming its body and the body listing its wheel,
    // and RemoveWheel undoes both.
    b->wheels.push_back(id);
    return id;
}

bool PhysicsWorld::RemoveWheel(WheelId id) {
    Impl& w = *impl_;
    WheelRecord* wheel = w.wheels.Get(id);
    if (!wheel) return false;
    // Takes the wheel's body to be alive. The list entry must go along with the record, because
    // GatherGround and DriveWheels use each listed id without checking it.
    std::erase(w.bodies.Get(wheel->body)->wheels, id);
    w.wheels.Remove(id);
    return true;
}

bool PhysicsWorld::SetWheelSteerAngle(WheelId id, float degrees) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    if (!std::isfinite(degrees)) {
        Log::Error("PhysicsWorld::SetWheelSteerAngle: angle must be finite");
        return false;
    }
    // Only stored; a sleeping body is not woken by steering.
    wheel->wheel.steerAngle = degrees;
    return true;
}

bool PhysicsWorld::SetWheelMotorTorque(WheelId id, float torque) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    if (!std::isfinite(torque)) {
        Log::Error("PhysicsWorld::SetWheelMotorTorque: torque must be finite");
        return false;
    }
    wheel->wheel.motorTorque = torque;
    // DriveWheels skips sleeping bodies, so without waking it the torque would have no effect.
    // Zero torque leaves a sleeping body asleep.
    if (torque != 0) impl_->bodies.Get(wheel->body)->bulletBody->activate(true);
    return true;
}

bool PhysicsWorld::SetWheelBrakeTorque(WheelId id, float torque) {
    WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return false;
    // Only NaN is refused, so an infinite brake torque is accepted, unlike an infinite motor
    // torque.
    if (std::isnan(torque)) {
        Log::Error("PhysicsWorld::SetWheelBrakeTorque: torque must be a number");
        return false;
    }
    // Negative values become zero: -5 is stored as 0.
    wheel->wheel.brakeTorque = std::max(torque, 0.0f);
    return true;
}

std::optional<WheelDesc> PhysicsWorld::WheelSetup(WheelId id) const {
    const WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return std::nullopt;
    return wheel->wheel.Desc();
}

std::optional<WheelState> PhysicsWorld::Wheel(WheelId id) const {
    const WheelRecord* wheel = impl_->wheels.Get(id);
    if (!wheel) return std::nullopt;
    // Computed from the body's frame at the time of the call, not from the frame of the last
    // sub-step.
    return wheel->wheel.State(impl_->BodyFrame(*impl_->bodies.Get(wheel->body)));
}
