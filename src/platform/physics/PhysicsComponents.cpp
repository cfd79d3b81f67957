// Rigidbody, the colliders, WheelCollider and CharacterController: their field tables and how
// they join and leave the physics system as they are enabled and disabled.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
PhysicsSystem* System() {
    Engine* engine = Engine::Current();
    return engine ? engine->service<PhysicsSystem>() : nullptr;
}
}  // namespace

// ---- Rigidbody ----

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("isKinematic", &Rigidbody::kinematic_);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (system_ && body_) system_->world().SetKinematic(body_, kinematic);
}

Vec3 Rigidbody::velocity() const {
    if (!system_ || !body_) return {};
    return system_->world().LinearVelocity(body_).value_or(Vec3{});
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (system_ && body_) system_->world().SetLinearVelocity(body_, v);
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
    centerOfMass = local;
    if (system_ && body_) system_->world().SetCenterOfMass(body_, local);
}

// ---- Colliders ----

template <class T>
void Collider::DescribeCommon(TypeBuilder<T>& type) {
    type.Field("isTrigger", &T::isTrigger).Field("center", &T::center).Field("friction", &T::friction);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Remove(*this);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    DescribeCommon(type);
    type.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape(Vec3 scale) const { return ColliderShape::Box(Scale(size, scale) * 0.5f); }

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    DescribeCommon(type);
    type.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
    return ColliderShape::Sphere(radius * std::max(scale.x, std::max(scale.y, scale.z)));
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    DescribeCommon(type);
    type.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

ColliderShape CapsuleCollider::Shape(Vec3 scale) const {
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

void WheelCollider::OnEnable() {
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void WheelCollider::OnDisable() {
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

void CharacterController::OnEnable() {
    if (PhysicsSystem* system = System()) system->Add(*this);
}

void CharacterController::OnDisable() {
    if (system_) system_->Remove(*this);
}

void CharacterController::Move(Vec3 motion) {
    if (!system_ || !id_) {
        transform().Translate(motion);
        return;
    }
    PhysicsWorld& world = system_->world();
    world.SetCharacterPosition(id_, transform().TransformPoint(center));
    auto result = world.MoveCharacter(id_, motion);
    grounded_ = result && result->grounded;
    if (auto p = world.CharacterPosition(id_)) transform().SetPosition(*p - transform().TransformDirection(center));
}
