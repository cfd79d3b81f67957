// Turns the overlaps and contacts seen during one Step into events: trigger enter/stay/exit and
// collision enter, by comparing this step's pair sets with the previous step's. Sets and event
// lists are vectors reused between steps, so a steady scene allocates nothing. Internal.
#pragma once

#include <vector>

#include "platform/physics/PhysicsTypes.h"

class ContactTracker {
public:
    struct TriggerPair {
        ColliderId trigger;
        ColliderId other;
        uint64_t triggerUser;
        uint64_t otherUser;
    };
    struct ContactPair {
        ColliderId first;   // the smaller id of the two
        ColliderId second;
        uint64_t firstUser;
        uint64_t secondUser;
        Vec3 point;
        Vec3 normal;  // on `second`, pointing towards `first`
        float relativeSpeed;
    };

    // Starts collecting a step: clears the events of the last one.
    void BeginStep();
    // Called for every overlap or contact seen in any sub-step of this step; repeats are fine.
    void AddTriggerOverlap(const TriggerPair& pair);
    void AddContact(ContactPair pair);  // in either order of colliders
    // Compares with the previous step and fills the event lists.
    void EndStep();

    // Drops every pair that names the collider, without events: it no longer exists.
    void Forget(ColliderId collider);

    const std::vector<TriggerEvent>& TriggerEvents() const { return triggerEvents_; }
    const std::vector<CollisionEvent>& CollisionEvents() const { return collisionEvents_; }

private:
    std::vector<TriggerPair> triggerPrevious_, triggerCurrent_;
    std::vector<ContactPair> contactPrevious_, contactCurrent_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<CollisionEvent> collisionEvents_;
};
