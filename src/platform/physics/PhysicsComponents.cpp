// PhysicsBody, the colliders, WheelCollider and CharacterController: their field tables and how
// they join and leave the physics system as they are enabled and disabled.
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/WheelCollider.h"

namespace {
// Null when no engine is current or no physics service is set; OnEnabled then leaves the component
// unregistered, with system_ null.
PhysicsSystem* System() {
    Engine* engine = Engine::Current();
    return engine ? engine->service<PhysicsSystem>() : nullptr;
}
}  // namespace

// ---- PhysicsBody ----

void PhysicsBody::Describe(TypeBuilder<PhysicsBody>& type) {
    // The table points at kinematic_ itself and not at SetKinematic, so a value written through it
    // does not by itself change a body that already exists; CreatePending reads it when it makes
    // one.
    type.Field("mass", &PhysicsBody::mass)
        .Field("drag", &PhysicsBody::drag)
        .Field("angularDrag", &PhysicsBody::angularDrag)
        .Field("centerOfMass", &PhysicsBody::centerOfMass)
        .Field("freezeRotation", &PhysicsBody::freezeRotation)
        .Field("kinematic", &PhysicsBody::kinematic_);
}

void PhysicsBody::OnEnabled() {
    // Add only queues the body. Until the next physics step creates it, body_ is none and the
    // accessors below take their early way out.
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void PhysicsBody::OnDisabled() {
    // Goes by system_ and not System(): it is null if the component never joined or the system was
    // destroyed first.
    if (system_) system_->Remove(*this);
}

void PhysicsBody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    // Before the body exists the stored flag is enough, because CreatePending copies it into the
    // description.
    if (system_ && body_) system_->world().SetKinematic(body_, kinematic);
}

Vec3 PhysicsBody::velocity() const {
    if (!system_ || !body_) return {};
    // value_or gives zero when the world has no velocity for this id.
    return system_->world().LinearVelocity(body_).value_or(Vec3{});
}

Vec3 PhysicsBody::angularVelocity() const {
    if (!system_ || !body_) return {};
    return system_->world().AngularVelocity(body_).value_or(Vec3{});
}

void PhysicsBody::SetVelocity(Vec3 v) {
    // The component keeps no copy of the velocity, so a call takes effect only once the body
    // exists.
    if (system_ && body_) system_->world().SetLinearVelocity(body_, v);
}

void PhysicsBody::SetCenterOfMass(Vec3 local) {
    centerOfMass = local;
    if (system_ && body_) system_->world().SetCenterOfMass(body_, local);
}

// ---- Colliders ----

template <class T>
void Collider::DescribeCommon(TypeBuilder<T>& type) {
    type.Field("isTrigger", &T::isTrigger).Field("center", &T::center).Field("friction", &T::friction);
}

PhysicsBody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so the nearest enabled body wins; a disabled one is
    // passed over and the search goes on upwards.
    for (Transform* t = &transform(); t; t = t->parent()) {
        PhysicsBody* rb = t->sceneObject().FindComponent<PhysicsBody>();
        if (rb && rb->activeAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnabled() {
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void Collider::OnDisabled() {
    if (system_) system_->Remove(*this);
}

void BoxVolume::Describe(TypeBuilder<BoxVolume>& type) {
    DescribeCommon(type);
    type.Field("size", &BoxVolume::size);
}

// The shape takes half extents: size (2, 1, 4) at scale 1 gives (1, 0.5, 2).
ColliderShape BoxVolume::Shape(Vec3 scale) const { return ColliderShape::Box(Scale(size, scale) * 0.5f); }

void SphereVolume::Describe(TypeBuilder<SphereVolume>& type) {
    DescribeCommon(type);
    type.Field("radius", &SphereVolume::radius);
}

ColliderShape SphereVolume::Shape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    return ColliderShape::Sphere(radius * std::max(scale.x, std::max(scale.y, scale.z)));
}

void CapsuleVolume::Describe(TypeBuilder<CapsuleVolume>& type) {
    DescribeCommon(type);
    type.Field("radius", &CapsuleVolume::radius).Field("height", &CapsuleVolume::height);
}

ColliderShape CapsuleVolume::Shape(Vec3 scale) const {
    // The capsule stands along y. Radius 0.5 and height 2 at scale (2, 3, 1) give radius 1 and
    // height 6.
    return ColliderShape::Capsule(radius * std::max(scale.x, scale.z), height * scale.y);
}

// ---- WheelCollider ----

void WheelCollider::Describe(TypeBuilder<WheelCollider>& type) {
    type.Field("radius", &WheelCollider::radius)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("spring", &WheelCollider::spring)
        .Field("damper", &WheelCollider::damper)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction);
}

void WheelCollider::OnEnabled() {
    // The wheel stays queued until an enabled body on its object or a parent has been created.
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void WheelCollider::OnDisabled() {
    if (system_) system_->Remove(*this);
}

// ---- CharacterController ----

void CharacterController::Describe(TypeBuilder<CharacterController>& type) {
    type.Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("center", &CharacterController::center)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit);
}

void CharacterController::OnEnabled() {
    // Unlike bodies, colliders and wheels, a character is created within Add, so Move can use it
    // without waiting for a step.
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void CharacterController::OnDisabled() {
    if (system_) system_->Remove(*this);
}

void CharacterController::Move(Vec3 motion) {
    // Without a character in the world the motion is applied in full, with no collision test.
    if (!system_ || !id_) {
        transform().Translate(motion);
        return;
    }
    PhysicsWorld& world = system_->world();
    // The transform may have been changed since the last Move, so the character is first put where
    // the object is now.
    world.SetCharacterPosition(id_, transform().TransformPoint(center));
    auto result = world.MoveCharacter(id_, motion);
    grounded_ = result && result->grounded;
    // The world holds the position of the character's centre, so the offset comes off again: with
    // center (0, 1, 0), no rotation and a result of (3, 1, 0), the object goes to (3, 0, 0).
    if (auto p = world.CharacterPosition(id_)) transform().SetPosition(*p - transform().LocalToWorldDirection(center));
}
