/*
 * Keeps scene components and their counterparts in the physics world matched. Bodies, colliders
 * and wheels wait in pending lists until a physics step can create them, then move to the active
 * lists that the rest of the step walks; characters are created at once. The world knows a
 * component only by its handle packed into a user value, which is resolved again when an event or
 * ray hit comes back. The last pose exchanged is stored on the component, so a pose written by the
 * step is not mistaken for a move made by the scene.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/WheelCollider.h"

namespace {
// Does nothing if the item is not in the list, so the Remove methods can try both the pending and
// the active list without knowing which one holds it.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Multiplies the local scales up the chain axis by axis, leaving rotations out. The absolute value
// keeps mirrored objects from giving negative sizes: (1, -2, 1) under a parent of 3 gives (3, 6,
// 3).
Vec3 LossyScale(const Transform& t) {
    Vec3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = Scale(s, p->localScale());
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// The distance is compared squared, so 1e-10 stands for 1e-5 units. The tolerance absorbs rounding
// from working poses out through the parents. A quaternion and its negative count as different
// here although they are the same rotation, which at worst costs an extra push.
bool Moved(Vec3 a, Vec3 b, Quat qa, Quat qb) {
    return (a - b).SqrLength() > 1e-10f || std::abs(qa.x - qb.x) + std::abs(qa.y - qb.y) + std::abs(qa.z - qb.z) +
                                                   std::abs(qa.w - qb.w) > 1e-6f;
}

// Trigger and collision callbacks go to the enabled components of the object.
template <class F>
void Send(SceneObject& object, const char* callback, F&& call) {
    if (!object.activeInTree()) return;
    const auto& components = object.components();
    // Goes by index and reads the size anew each turn, because a callback may add components and
    // so invalidate iterators. The enabled check also comes at each turn: a component disabled by
    // an earlier callback is skipped.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.activeAndEnabled()) Engine::Guarded(c, callback, [&] { call(c); });
    }
}
}  // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, const PhysicsSettings& settings) : engine_(engine), world_(settings) {
    engine.AddHook(*this);
    engine.SetService<PhysicsSystem>(this);
}

PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveHook(*this);
    // Another system may have taken over the service since; only this one's own entry is cleared.
    if (engine_.service<PhysicsSystem>() == this) engine_.SetService<PhysicsSystem>(nullptr);
    // These components can outlive the system. With system_ null their OnDisabled does not call
    // into it.
    for (PhysicsBody* b : bodies_) b->system_ = nullptr;
    for (PhysicsBody* b : pendingBodies_) b->system_ = nullptr;
    for (Collider* c : colliders_) c->system_ = nullptr;
    for (Collider* c : pendingColliders_) c->system_ = nullptr;
    for (WheelCollider* w : wheels_) w->system_ = nullptr;
    for (WheelCollider* w : pendingWheels_) w->system_ = nullptr;
}

uint64_t PhysicsSystem::UserValueOf(const Object& object) {
    // Index in the high half, generation in the low half: index 5 with generation 2 becomes
    // 0x0000000500000002. ObjectOf splits it the same way.
    return (static_cast<uint64_t>(object.handle().index) << 32) | object.handle().generation;
}

Object* PhysicsSystem::ObjectOf(uint64_t userValue) {
    return Object::Resolve({static_cast<uint32_t>(userValue >> 32), static_cast<uint32_t>(userValue)});
}

// ---- registration ----

void PhysicsSystem::Add(PhysicsBody& body) {
    body.system_ = this;
    pendingBodies_.push_back(&body);
    // Colliders below it that joined the static world before it was enabled move onto it.
    for (Collider* c : std::vector<Collider*>(colliders_))
        if (!c->body_ && c->attachedRigidbody() == &body) {
            // Remove takes the static collider out of the world and Add queues it again, so
            // CreatePending attaches it after making this body. The loop runs over a copy because
            // Remove erases from colliders_.
            Remove(*c);
            Add(*c);
        }
}

void PhysicsSystem::Remove(PhysicsBody& body) {
    Erase(pendingBodies_, &body);
    Erase(bodies_, &body);
    // Must come before body_ is cleared, since the id is the only way to name the body to the
    // world.
    if (body.body_) world_.DestroyBody(body.body_);
    body.body_ = {};
    body.system_ = nullptr;
    // Its colliders and wheels went with the body; they wait for a body (or the static world).
    for (Collider* c : std::vector<Collider*>(colliders_))
        if (c->body_ == &body) {
            // No RemoveCollider here, as the world's collider is already gone with the body. The
            // component keeps system_ and goes back to pending, where the next step searches for a
            // body again and may find one further up.
            Erase(colliders_, c);
            c->id_ = {};
            c->body_ = nullptr;
            pendingColliders_.push_back(c);
        }
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_))
        if (w->body_ == &body) {
            Erase(wheels_, w);
            w->id_ = {};
            w->body_ = nullptr;
            // Unlike a collider, a wheel has no static form, so it waits here until there is a
            // body to carry it.
            pendingWheels_.push_back(w);
        }
}

void PhysicsSystem::Add(Collider& collider) {
    collider.system_ = this;
    // Only queued: the shape, scale and owner are read when CreatePending runs, so fields set
    // before the next step still count.
    pendingColliders_.push_back(&collider);
}

void PhysicsSystem::Remove(Collider& collider) {
    Erase(pendingColliders_, &collider);
    Erase(colliders_, &collider);
    // A collider that is still pending has no id and nothing to remove from the world.
    if (collider.id_) world_.RemoveCollider(collider.id_);
    collider.id_ = {};
    collider.body_ = nullptr;
    collider.system_ = nullptr;
}

void PhysicsSystem::Add(WheelCollider& wheel) {
    wheel.system_ = this;
    pendingWheels_.push_back(&wheel);
}

void PhysicsSystem::Remove(WheelCollider& wheel) {
    Erase(pendingWheels_, &wheel);
    Erase(wheels_, &wheel);
    if (wheel.id_) world_.RemoveWheel(wheel.id_);
    wheel.id_ = {};
    wheel.body_ = nullptr;
    wheel.system_ = nullptr;
}

void PhysicsSystem::Add(CharacterController& character) {
    character.system_ = this;
    Transform& t = character.transform();
    CharacterDesc desc;
    // The character is placed by its centre, not by the object's origin. The sizes and limits
    // below are copied once; later changes to those fields do not reach this character.
    desc.position = t.TransformPoint(character.center);
    desc.radius = character.radius;
    desc.height = character.height;
    desc.stepOffset = character.stepOffset;
    desc.slopeLimit = character.slopeLimit;
    desc.userValue = UserValueOf(character);
    character.id_ = world_.CreateCharacter(desc);
}

void PhysicsSystem::Remove(CharacterController& character) {
    if (character.id_) world_.DestroyCharacter(character.id_);
    character.id_ = {};
    character.system_ = nullptr;
}

// ---- the step ----

void PhysicsSystem::CreatePending() {
    // Bodies come first because the colliders and wheels below need the body's id to attach to.
    for (PhysicsBody* rb : pendingBodies_) {
        Transform& t = rb->transform();
        BodyDesc desc;
        desc.pose = {t.position(), t.rotation()};
        desc.mass = rb->mass;
        desc.centerOfMass = rb->centerOfMass;
        desc.kinematic = rb->kinematic_;
        desc.drag = rb->drag;
        desc.angularDrag = rb->angularDrag;
        desc.freezeRotation = rb->freezeRotation;
        desc.userValue = UserValueOf(*rb);
        rb->body_ = world_.CreateBody(desc);
        // Recording the starting pose keeps PushPoses, which runs next, from taking the new body
        // for a moved one.
        rb->lastPosition_ = desc.pose.position;
        rb->lastRotation_ = desc.pose.rotation;
        if (rb->body_) bodies_.push_back(rb);
        else Log::Error("No physics body for '" + rb->sceneObject().Path() + "'");
    }
    pendingBodies_.clear();

    std::vector<Collider*> waiting;
    for (Collider* c : pendingColliders_) {
        Transform& t = c->transform();
        PhysicsBody* rb = c->attachedRigidbody();
        if (rb && !rb->body_) {  // its body is not made yet (e.g. disabled): wait for it
            waiting.push_back(c);
            continue;
        }
        // Scale is baked into the shape at this point; PushPoses later sends only position and
        // rotation.
        Vec3 scale = LossyScale(t);
        ColliderDesc desc;
        desc.shape = c->Shape(scale);
        desc.isTrigger = c->isTrigger;
        desc.friction = c->friction;
        desc.userValue = UserValueOf(*c);
        if (rb) {
            Transform& bt = rb->transform();
            // Goes from the collider's space through the world to the body's. With a body at x =
            // 10 and a collider at x = 12, both unrotated and unscaled, a zero center becomes (2,
            // 0, 0).
            desc.center = bt.WorldToLocalPoint(t.TransformPoint(c->center));
            // The collider's rotation relative to the body: a body turned 30 degrees about y and a
            // collider at 75 leave 45.
            desc.rotation = (bt.rotation().Inverse() * t.rotation()).Normalized();
            c->id_ = world_.AddCollider(rb->body_, desc);
        } else {
            // The pose passed below carries position and rotation but no scale, so the offset is
            // scaled here: (1, 0, 0) at scale 2 becomes (2, 0, 0).
            desc.center = Scale(c->center, scale);
            c->id_ = world_.AddStaticCollider(desc, {t.position(), t.rotation()});
        }
        c->body_ = rb;
        c->lastPosition_ = t.position();
        c->lastRotation_ = t.rotation();
        if (c->id_) colliders_.push_back(c);
        else Log::Error("No collider for '" + c->sceneObject().Path() + "'");
    }
    // Those still waiting become the pending list; the colliders handled above drop out of it.
    pendingColliders_.swap(waiting);

    std::vector<WheelCollider*> waitingWheels;
    for (WheelCollider* w : pendingWheels_) {
        PhysicsBody* rb = nullptr;
        // The same search as Collider::attachedRigidbody: the nearest enabled body, starting at
        // the wheel's own object.
        for (Transform* p = &w->transform(); p && !rb; p = p->parent()) {
            PhysicsBody* candidate = p->sceneObject().FindComponent<PhysicsBody>();
            if (candidate && candidate->activeAndEnabled()) rb = candidate;
        }
        if (!rb || !rb->body_) {
            waitingWheels.push_back(w);
            continue;
        }
        WheelDesc desc;
        desc.center = rb->transform().WorldToLocalPoint(w->transform().position());
        desc.radius = w->radius;
        desc.suspensionDistance = w->suspensionDistance;
        desc.spring = w->spring;
        desc.damper = w->damper;
        desc.forwardFriction = w->forwardFriction;
        desc.sidewaysFriction = w->sidewaysFriction;
        w->id_ = world_.AddWheel(rb->body_, desc);
        w->body_ = rb;
        if (w->id_) wheels_.push_back(w);
    }
    pendingWheels_.swap(waitingWheels);
}

// Whether the collider's transform or one of its parents changed since the last look (which this
// one then becomes): only then can its world pose have moved. Comparing the stored local values is
// far cheaper than working the world pose out through the parents every step.
bool PhysicsSystem::PlacementChanged(Collider& collider) {
    // The comparison is exact because it only decides whether to look closer; Moved applies the
    // tolerance. Scale is included since a parent's scale shifts the world position of what lies
    // below it.
    auto same = [](const Collider::Placement& p, const Transform& t) {
        Quat q = t.localRotation();
        return p.parent == t.parent() && p.position == t.localPosition() && p.rotation.x == q.x &&
               p.rotation.y == q.y && p.rotation.z == q.z && p.rotation.w == q.w && p.scale == t.localScale();
    };
    std::vector<Collider::Placement>& placement = collider.placement_;
    size_t depth = 0;
    const Transform* t = &collider.transform();
    for (; t && depth < placement.size() && same(placement[depth], *t); t = t->parent()) ++depth;
    // Unchanged only if both chains end together. With three stored levels and two now, the walk
    // stops at depth 2 with t null, and 2 against 3 means changed. On the first look nothing is
    // stored, so that counts as changed too.
    if (!t && depth == placement.size()) return false;
    placement.clear();
    for (t = &collider.transform(); t; t = t->parent())
        placement.push_back({t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
    return true;
}

void PhysicsSystem::PushPoses() {
    for (PhysicsBody* rb : bodies_) {
        Transform& t = rb->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        // For a dynamic body the last pose is the one ReadBack wrote, so a difference means
        // something else moved the object. For a kinematic body it is the last one pushed.
        if (Moved(p, rb->lastPosition_, q, rb->lastRotation_)) {
            world_.SetBodyPose(rb->body_, {p, q});
            rb->lastPosition_ = p;
            rb->lastRotation_ = q;
        }
    }
    for (Collider* c : colliders_) {
        // Colliders on a body move with it and need no pose of their own. The test on body_ comes
        // first, so their parent chains are not walked.
        if (c->body_ || !PlacementChanged(*c)) continue;
        Transform& t = c->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        // A changed chain can still give the same world pose. The last pose is updated only on a
        // push, so small moves add up: at 4e-6 units a step the third one, 1.2e-5 in all, passes
        // the tolerance.
        if (Moved(p, c->lastPosition_, q, c->lastRotation_)) {
            world_.SetStaticColliderPose(c->id_, {p, q});
            c->lastPosition_ = p;
            c->lastRotation_ = q;
        }
    }
    // Wheel inputs are sent on each step without looking for changes.
    for (WheelCollider* w : wheels_) {
        world_.SetWheelSteerAngle(w->id_, w->steerAngle);
        world_.SetWheelMotorTorque(w->id_, w->motorTorque);
        world_.SetWheelBrakeTorque(w->id_, w->brakeTorque);
    }
}

void PhysicsSystem::ReadBack() {
    for (PhysicsBody* rb : bodies_) {
        // A kinematic body takes its pose from the transform, so nothing is written back.
        if (rb->kinematic_) continue;
        if (auto pose = world_.BodyPose(rb->body_)) {
            Transform& t = rb->transform();
            t.SetPosition(pose->position);
            t.SetRotation(pose->rotation);
            // Read from the transform and not from the pose: setting a world pose under a parent
            // can round, and the difference could pass for a teleport in the next PushPoses.
            rb->lastPosition_ = t.position();
            rb->lastRotation_ = t.rotation();
        }
    }
    for (WheelCollider* w : wheels_)
        if (auto state = world_.Wheel(w->id_)) w->state_ = *state;
}

void PhysicsSystem::DeliverEvents() {
    // Null when the object no longer resolves or is not a Collider; the event is then skipped.
    auto colliderOf = [](uint64_t user) { return dynamic_cast<Collider*>(ObjectOf(user)); };
    // The objects told of a contact: the collider's own and, when different, its body's.
    auto notify = [](Collider& self, auto&& send) {
        send(self.sceneObject());
        if (PhysicsBody* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != &self.sceneObject())
            send(rb->sceneObject());
    };
    for (const TriggerEvent& e : world_.TriggerEvents()) {
        Collider* trigger = colliderOf(e.triggerUser);
        Collider* other = colliderOf(e.otherUser);
        if (!trigger || !other) continue;
        auto deliver = [&](Collider& self, Collider& with) {
            notify(self, [&](SceneObject& object) {
                switch (e.phase) {
                    case TriggerPhase::Enter: Send(object, "OnOverlapBegin", [&](Component& c) { c.OnOverlapBegin(with); }); break;
                    case TriggerPhase::Stay: Send(object, "OnOverlapStay", [&](Component& c) { c.OnOverlapStay(with); }); break;
                    case TriggerPhase::Exit: Send(object, "OnOverlapEnd", [&](Component& c) { c.OnOverlapEnd(with); }); break;
                }
            });
        };
        deliver(*trigger, *other);
        // Resolved again from the user values, because a callback in the first delivery may have
        // destroyed either collider, leaving the pointers above stale.
        if (colliderOf(e.otherUser) && colliderOf(e.triggerUser)) deliver(*other, *trigger);
    }
    for (const CollisionEvent& e : world_.CollisionEvents()) {
        Collider* a = colliderOf(e.firstUser);
        Collider* b = colliderOf(e.secondUser);
        if (!a || !b) continue;
        // The event's normal points towards the first collider, so it is passed as it is to a and
        // negated for b: each side gets a normal pointing towards itself.
        Collision toA{&b->sceneObject(), b, e.point, e.normal, e.relativeSpeed};
        Collision toB{&a->sceneObject(), a, e.point, -e.normal, e.relativeSpeed};
        notify(*a, [&](SceneObject& o) { Send(o, "OnContactBegin", [&](Component& c) { c.OnContactBegin(toA); }); });
        if (colliderOf(e.firstUser) && colliderOf(e.secondUser))
            notify(*b, [&](SceneObject& o) { Send(o, "OnContactBegin", [&](Component& c) { c.OnContactBegin(toB); }); });
    }
}

void PhysicsSystem::OnFixedStep(float step) {
    // Creation comes before PushPoses so new wheels get their inputs in the same step. ReadBack
    // comes before DeliverEvents so callbacks see the transforms as they are after the step.
    // Bodies, colliders and wheels enabled in a callback wait in the pending lists until the next
    // step.
    CreatePending();
    PushPoses();
    world_.Step(step);
    ReadBack();
    DeliverEvents();
}

std::optional<SceneRayHit> PhysicsSystem::CastRay(Vec3 origin, Vec3 direction, float maxDistance) const {
    // Sees the world as it stands: a collider still pending cannot be hit, and a static one moved
    // since the last step is tested at its old pose.
    auto hit = world_.RayCast(origin, direction, maxDistance);
    if (!hit) return std::nullopt;
    return SceneRayHit{dynamic_cast<Collider*>(ObjectOf(hit->userValue)), hit->point, hit->normal, hit->distance};
}
