#include "platform/physics/RaycastWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/RayCaster.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kMaxSpinSpeed = 400;     // rad/s, far above any road speed
constexpr float kBearingFriction = 0.5f;  // per second, slows a wheel spinning in the air
constexpr float kMinGroundFacing = 0.1f;  // a ray hitting a surface facing away is not ground

float WrapAngle(float radians) {
    radians = std::fmod(radians, kTwoPi);
    return radians < 0 ? radians + kTwoPi : radians;
}
}  // namespace

void RaycastWheel::Ray(const btTransform& bodyFrame, btVector3& mount, btVector3& end) const {
    mount = bodyFrame * ToBullet(desc_.center);
    end = mount - bodyFrame.getBasis().getColumn(1) * (desc_.suspensionDistance + desc_.radius);
}

void RaycastWheel::Sense(const btCollisionWorld& world, const RayCandidates& candidates, const btRigidBody& chassis,
                         const btTransform& bodyFrame) {
    btVector3 up = bodyFrame.getBasis().getColumn(1);
    btVector3 mount, end;
    Ray(bodyFrame, mount, end);
    float reach = desc_.suspensionDistance + desc_.radius;

    RayCaster ray(mount, end, CollisionGroup::kWheelRay, &chassis);
    ray.Cast(world, candidates);
    grounded_ = ray.HasHit() && ray.normal.dot(up) > kMinGroundFacing;
    gripImpulse_.setZero();
    if (!grounded_) {
        travel_ = desc_.suspensionDistance;
        load_ = 0;
        return;
    }
    travel_ = std::clamp(ray.fraction * reach - desc_.radius, 0.0f, desc_.suspensionDistance);
    contactPoint_ = ray.point;
    contactNormal_ = ray.normal;
    groundVelocity_.setZero();
    if (const btRigidBody* ground = btRigidBody::upcast(ray.object)) {
        groundVelocity_ = ground->getVelocityInLocalPoint(contactPoint_ - ground->getCenterOfMassPosition());
    }
    // Spring on compression, damper on compression speed; it can push, never pull.
    btVector3 velocity =
        chassis.getVelocityInLocalPoint(contactPoint_ - chassis.getCenterOfMassPosition()) - groundVelocity_;
    float compression = desc_.suspensionDistance - travel_;
    load_ = std::max(0.0f, desc_.spring * compression - desc_.damper * velocity.dot(up));
}

void RaycastWheel::Support(btRigidBody& chassis, float dt) const {
    if (!grounded_) return;
    chassis.applyImpulse(contactNormal_ * (load_ * dt), contactPoint_ - chassis.getCenterOfMassPosition());
}

void RaycastWheel::PlanGrip(const btRigidBody& chassis, const btTransform& bodyFrame, int groundedWheels, float dt) {
    if (!grounded_) {
        SpinInAir(dt);
        return;
    }
    const btMatrix3x3& basis = bodyFrame.getBasis();
    // Tyre axes on the ground plane.
    float steer = steerAngle * kDegToRad;
    btVector3 forward = basis * btVector3(std::sin(steer), 0, std::cos(steer));
    forward -= contactNormal_ * forward.dot(contactNormal_);
    if (forward.length2() < 1e-6f) return;
    forward.normalize();
    btVector3 side = contactNormal_.cross(forward);

    // Speeds are taken where the impulse will act: each wheel then undoes exactly its share of
    // the slide, and all wheels together can never overshoot and set the chassis rocking.
    gripPoint_ = contactPoint_ + basis.getColumn(1) * desc_.forceAppPointDistance;
    btVector3 velocity =
        chassis.getVelocityInLocalPoint(gripPoint_ - chassis.getCenterOfMassPosition()) - groundVelocity_;
    float forwardSpeed = velocity.dot(forward);
    float sideSpeed = velocity.dot(side);
    float share = 1.0f / static_cast<float>(std::max(groundedWheels, 1));

    // Along the wheel: the motor pulls unless braking; brake and rolling resistance can only slow
    // the wheel down to rest, never push it backwards.
    float resistance = (desc_.rollingResistance * load_ + brakeTorque / desc_.radius) * dt;
    float stopImpulse = -forwardSpeed / chassis.computeImpulseDenominator(gripPoint_, forward) * share;
    float along = (brakeTorque > 0 ? 0.0f : motorTorque / desc_.radius * dt) +
                  std::clamp(stopImpulse, -resistance, resistance);
    // Across the wheel: cancel the side slip.
    float across = -sideSpeed / chassis.computeImpulseDenominator(gripPoint_, side) * share;

    // Friction ellipse: the tyre's grip bounds both together.
    float maxAlong = desc_.forwardFriction * load_ * dt;
    float maxAcross = desc_.sidewaysFriction * load_ * dt;
    if (maxAlong <= 0 || maxAcross <= 0) {
        along = across = 0;
    } else {
        float x = along / maxAlong, y = across / maxAcross;
        float usage = x * x + y * y;
        if (usage > 1) {
            float scale = 1.0f / std::sqrt(usage);
            along *= scale;
            across *= scale;
        }
    }
    gripImpulse_ = forward * along + side * across;

    spinSpeed_ = forwardSpeed / desc_.radius;
    spinAngle_ = WrapAngle(spinAngle_ + spinSpeed_ * dt);
}

void RaycastWheel::ApplyGrip(btRigidBody& chassis) const {
    if (!grounded_) return;
    chassis.applyImpulse(gripImpulse_, gripPoint_ - chassis.getCenterOfMassPosition());
}

void RaycastWheel::SpinInAir(float dt) {
    float inertia = 0.5f * desc_.mass * desc_.radius * desc_.radius;
    spinSpeed_ += (brakeTorque > 0 ? 0.0f : motorTorque) / inertia * dt;
    float slowDown = brakeTorque / inertia * dt;
    spinSpeed_ = spinSpeed_ > 0 ? std::max(0.0f, spinSpeed_ - slowDown) : std::min(0.0f, spinSpeed_ + slowDown);
    spinSpeed_ *= 1.0f - std::min(1.0f, kBearingFriction * dt);
    spinSpeed_ = std::clamp(spinSpeed_, -kMaxSpinSpeed, kMaxSpinSpeed);
    spinAngle_ = WrapAngle(spinAngle_ + spinSpeed_ * dt);
}

WheelState RaycastWheel::State(const btTransform& bodyFrame) const {
    WheelState state;
    state.steerAngle = steerAngle;
    state.motorTorque = motorTorque;
    state.brakeTorque = brakeTorque;
    state.rpm = spinSpeed_ * 60.0f / kTwoPi;
    state.grounded = grounded_;
    btVector3 up = bodyFrame.getBasis().getColumn(1);
    state.pose.position = FromBullet(bodyFrame * ToBullet(desc_.center) - up * travel_);
    state.pose.rotation = FromBullet(bodyFrame.getRotation()) * Quat::AngleAxis(steerAngle, Vec3::Up()) *
                          Quat::AngleAxis(spinAngle_ * kRadToDeg, Vec3::Right());
    state.contactPoint = FromBullet(contactPoint_);
    state.contactNormal = FromBullet(contactNormal_);
    return state;
}
