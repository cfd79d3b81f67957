// Collide-and-slide movement of an upright capsule against the solid world (static colliders,
// bodies, other characters; never triggers): lift by the step offset, slide sideways along walls,
// then settle down onto walkable ground. Ground steeper than the slope limit acts as a wall.
// Internal to the physics layer; PhysicsWorld::MoveCharacter is the public entry.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsTypes.h"

class CharacterMover {
public:
    // `self` is the character's own collision object, skipped by every query.
    CharacterMover(btCollisionWorld& world, btCollisionObject& self, const btConvexShape& shape,
                   const CharacterDesc& desc);

    // Moves the capsule centre `position` by `delta`. `wasGrounded` (the last move's result)
    // allows climbing a step.
    CharacterMove Move(btVector3& position, const btVector3& delta, bool wasGrounded);

private:
    enum class Phase { Up, Side, Down };
    void Slide(btVector3& position, btVector3 motion, Phase phase, CharacterMove& result);
    void RecoverFromPenetration(btVector3& position);

    btCollisionWorld& world_;
    btCollisionObject& self_;
    const btConvexShape& shape_;
    const CharacterDesc& desc_;
    float minWalkableNormalY_;
};
