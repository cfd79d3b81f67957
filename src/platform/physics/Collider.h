// Collision shapes on scene objects. A collider belongs to the nearest PhysicsBody on its object or
// a parent; without one it is part of the static world. Triggers report enter, stay and exit to
// the components of both objects; solid colliders report collision enter. Disabling a collider
// component takes it out of the world: its pairs end without an exit event.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsId.h"
#include "platform/physics/PhysicsTypes.h"

template <class T>
class TypeBuilder;
class PhysicsSystem;
class PhysicsBody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center;
    float friction = 0.6f;

    PhysicsBody* attachedRigidbody() const;
    ColliderId id() const { return id_; }

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    template <class T>
    static void DescribeCommon(TypeBuilder<T>& type);
    // The shape in the object's space, scale applied.
    virtual ColliderShape Shape(Vec3 scale) const = 0;

private:
    friend class PhysicsSystem;
    // The local values of a transform, for seeing at a glance that nothing above a collider moved.
    struct Placement {
        const Transform* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    ColliderId id_;
    PhysicsSystem* system_ = nullptr;
    PhysicsBody* body_ = nullptr;  // what it was attached to
    Vec3 lastPosition_;
    Quat lastRotation_;
    std::vector<Placement> placement_;  // its transform's and each parent's, when the system last looked
};

class BoxVolume : public Collider {
public:
    Vec3 size{1, 1, 1};
    static void Describe(TypeBuilder<BoxVolume>& type);

protected:
    ColliderShape Shape(Vec3 scale) const override;
};

class SphereVolume : public Collider {
public:
    float radius = 0.5f;
    static void Describe(TypeBuilder<SphereVolume>& type);

protected:
    ColliderShape Shape(Vec3 scale) const override;
};

class CapsuleVolume : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    static void Describe(TypeBuilder<CapsuleVolume>& type);

protected:
    ColliderShape Shape(Vec3 scale) const override;
};
