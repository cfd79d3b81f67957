// PhysicsWorld itself: the Bullet world, its settings and the fixed step (sub-steps, forces, wheels
// and triggers moved along, contacts gathered). Each job of the world has a file of its own
// (PhysicsWorldImpl.h lists them).
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/core/Log.h"

using namespace PhysicsWorldParts;

namespace {

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, 4.5 MB
// touched at start for a town whose touching pairs number in the tens; beyond the pools Bullet
// allocates on demand.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s), configuration(SmallPools()) {
    world.setGravity(ToBullet(settings.gravity));
    // Static objects sleep and only change through SetStaticColliderPose, which refreshes them.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world would touch objects still listed in it while it is torn down.
    bodies.ForEach([&](BodyId, BodyRecord& b) { world.removeRigidBody(b.bulletBody.get()); });
    colliders.ForEach([&](ColliderId, ColliderRecord& c) {
        if (c.inWorld) world.removeCollisionObject(c.object.get());
    });
}

void PhysicsWorld::Impl::BeforeSubStep(float dt) {
    bodies.ForEach([&](BodyId, BodyRecord& b) {
        btRigidBody& rb = *b.bulletBody;
        if (!b.pendingForce.isZero()) {
            rb.activate();
            rb.applyCentralForce(b.pendingForce);  // Bullet clears forces after every sub-step
        }
        if (!b.wheels.empty()) DriveWheels(b, dt);
        b.linearBefore = rb.getLinearVelocity();
        b.angularBefore = rb.getAngularVelocity();
        for (ColliderId id : b.colliders) {  // triggers ride along with their body
            ColliderRecord& c = *colliders.Get(id);
            if (c.inWorld) PlaceObject(c);
        }
    });
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) {
    PhysicsSettings checked = settings;
    if (!IsFinite(checked.gravity)) {
        Log::Error("PhysicsWorld: gravity must be finite; using -9.81 down");
        checked.gravity = PhysicsSettings{}.gravity;
    }
    if (!Positive(checked.maxSubStep) || checked.maxSubSteps < 1) {
        Log::Error("PhysicsWorld: sub-step length and count must be positive; using 0.02 s, 8");
        checked.maxSubStep = PhysicsSettings{}.maxSubStep;
        checked.maxSubSteps = PhysicsSettings{}.maxSubSteps;
    }
    impl_ = std::make_unique<Impl>(checked);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) {
    Impl& w = *impl_;
    w.tracker.BeginStep();
    if (!Positive(seconds)) {
        Log::Error("PhysicsWorld::Step: time step must be positive, got " + std::to_string(seconds));
        return;
    }
    // The tolerance keeps 0.02 s from becoming two sub-steps through rounding.
    int count = std::clamp(static_cast<int>(std::ceil(seconds / w.settings.maxSubStep - 1e-4f)), 1, w.settings.maxSubSteps);
    float dt = std::min(seconds / static_cast<float>(count), w.settings.maxSubStep);
    for (int i = 0; i < count; ++i) {
        w.BeforeSubStep(dt);
        w.world.stepSimulation(dt, 0);
        w.CollectContacts();
    }
    w.bodies.ForEach([](BodyId, BodyRecord& b) { b.pendingForce.setZero(); });
    w.world.updateAabbs();  // so queries between steps see bodies where they now are
    w.tracker.EndStep();
}
