// The physics step of the driving scene as the game makes it, and beside it the same world on
// Bullet alone, in the same run.
//
// Ours: the driving scene ("1", level 1) loaded from the data folder with its town's static
// colliders, parked cars and pick-up trigger as the game builds them; the thirty traffic cars
// driven round their loops by their own AICarScript and the van by its CarController, whose pedals
// and steering a driver works to keep the traffic's pace round the fourth loop. Each step makes the
// calls of the game's fixed step: the van's controller, the cars' scripts, then the physics
// system's step (poses pushed, the world stepped, poses and wheels read back, events delivered).
//
// Bare Bullet: a btDiscreteDynamicsWorld of the same collision objects, read from our world
// (shapes, poses, masses, centres of mass, damping, friction), the 31 vehicles as btRaycastVehicles
// on the same four wheel mounts, springs, dampers and grip, driven the same way round the same
// loops, stepped with the same fixed step in one sub-step.
//
// Each fails loudly when a vehicle falls asleep, stops going round or a number turns non-finite.
// The ratio ours / bare Bullet is printed at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ambience/AICarScript.h"
#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"

namespace {

constexpr float kStep = Time::kPhysicsStep;
constexpr int kWarmUpSteps = 250;          // 5 s: every vehicle up to speed
constexpr int kCheckEvery = 10;            // steps; a body must rest two seconds to fall asleep
constexpr float kVanPace = 7;              // m/s, the traffic's (AICarScript's topSpeed 24 at 3.44 a m/s)
constexpr const char* kVanLoop = "Loop4";  // its cars leave a long gap after the fourth node
constexpr size_t kVanStartNode = 4;
constexpr float kVanDriveForce = 6000;  // N at full throttle, for the bare program's van
constexpr float kRadians = 3.14159265f / 180;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A vehicle's way round a loop of nodes: the node it heads for and how many it has passed.
struct LoopProgress {
    std::vector<Vec3> nodes;
    size_t next = 0;
    int reached = 0;

    // `toNode` in the vehicle's own space; takes the next node within `reach` metres.
    void Follow(Vec3 toNode, float reach) {
        if (std::sqrt(toNode.x * toNode.x + toNode.z * toNode.z) > reach) return;
        next = (next + 1) % nodes.size();
        ++reached;
    }
};

// The van's driver: steers at the node as the traffic does and keeps the traffic's pace.
struct Pedals {
    float throttle = 0, brake = 0, steer = 0;
};
Pedals DriveVan(Vec3 toNode, float forwardSpeed) {
    Pedals pedals;
    float length = std::sqrt(toNode.x * toNode.x + toNode.z * toNode.z);
    pedals.steer = length > 1e-4f ? std::clamp(1.5f * toNode.x / length, -1.0f, 1.0f) : 0.0f;
    float error = kVanPace - forwardSpeed;
    pedals.throttle = std::clamp(0.5f * error, 0.0f, 1.0f);
    pedals.brake = std::clamp(-0.5f * error, 0.0f, 1.0f);
    return pedals;
}

// Empty while `steps` since the warm-up let every vehicle pass at least a node each ten seconds
// (the loops' nodes are at most 35 m apart, 5 s at the traffic's pace).
std::string CheckProgress(long steps, const std::vector<std::pair<std::string, int>>& reached) {
    int needed = static_cast<int>(static_cast<float>(steps) * kStep / 10);
    for (const auto& [name, nodes] : reached)
        if (nodes < needed)
            return name + " passed " + std::to_string(nodes) + " nodes in " +
                   std::to_string(static_cast<int>(static_cast<float>(steps) * kStep)) + " s";
    return {};
}

// ---- Ours: the game's driving scene ------------------------------------------------------------

struct GameTown {
    GameTown() {
        ResetProcessState();
        LevelsGUI::levelNumber = 1;
        game = std::make_unique<Game>(GameSetup::InMemory(SR_SOURCE_DIR "/data"));
        if (!game->LoadScene("1")) {
            error = "the driving scene did not load";
            return;
        }
        game->RunFrames(2, 1.0f / 60.0f);  // bodies, colliders and wheels made, scripts started
        game->engine().activeScene().ForEachObject([&](SceneObject& o) {
            if (!o.activeInTree()) return;
            auto* car = o.FindComponent<AICarScript>();
            if (auto* body = o.FindComponent<PhysicsBody>(); car && body) cars.push_back({car, body, car->currentPathObj, 0});
            if (auto* controller = o.FindComponent<CarController>()) van = controller;
        });
        if (cars.size() != 30 || !van || !van->FindComponent<PhysicsBody>()) {
            error = "the driving scene has not the van and thirty traffic cars";
            return;
        }
        vanBody = van->FindComponent<PhysicsBody>();
        for (const Car& car : cars) {
            if (!car.script->pathGroup || car.script->pathGroup->name() != kVanLoop) continue;
            const auto& path = car.script->path();
            for (size_t i = 0; i + 1 < path.size(); ++i) vanLoop.nodes.push_back(path[i]->transform().position());
            break;
        }
        if (vanLoop.nodes.size() <= kVanStartNode + 1) {
            error = std::string("no traffic loop ") + kVanLoop + " for the van";
            return;
        }
        // The van in the loop's gap, at rest, facing the next node.
        Vec3 start = vanLoop.nodes[kVanStartNode];
        vanLoop.next = kVanStartNode + 1;
        Vec3 heading = vanLoop.nodes[vanLoop.next] - start;
        Transform& t = van->transform();
        t.SetPosition({start.x, t.position().y, start.z});
        t.SetRotation(Quat::LookRotation(Vec3{heading.x, 0, heading.z}.Normalized(), Vec3::Up()));
        vanBody->SetVelocity({});
    }

    void Step() {
        Transform& t = van->transform();
        Vec3 node = vanLoop.nodes[vanLoop.next];
        Vec3 toNode = t.WorldToLocalPoint({node.x, t.position().y, node.z});
        vanLoop.Follow(toNode, 4);
        Pedals pedals = DriveVan(toNode, Dot(vanBody->velocity(), t.forward()));
        game->input().SetAxis("Vertical", pedals.throttle - pedals.brake);
        game->input().SetAxis("Horizontal", pedals.steer);
        game->input().OnFrameStart();

        van->OnPhysicsStep();
        for (const Car& car : cars) car.script->OnFrame();
        game->physics().OnFixedStep(kStep);
        ++steps;
    }

    // Empty while every vehicle is awake and finite; counts the nodes the cars pass.
    std::string Check() {
        PhysicsWorld& world = game->physics().world();
        auto check = [&](const PhysicsBody& body) -> std::string {
            if (world.IsSleeping(body.body()).value_or(true)) return body.sceneObject().Path() + " fell asleep";
            std::optional<Pose> pose = world.BodyPose(body.body());
            std::optional<Vec3> velocity = world.LinearVelocity(body.body());
            if (!pose || !velocity || !Finite(pose->position) || !Finite(*velocity))
                return body.sceneObject().Path() + " has a number that is not finite";
            return {};
        };
        for (Car& car : cars) {
            if (std::string fault = check(*car.body); !fault.empty()) return fault;
            if (car.script->currentPathObj != car.lastNode) ++car.reached;
            car.lastNode = car.script->currentPathObj;
        }
        return check(*vanBody);
    }

    float MeanSpeed() const {
        float sum = vanBody->velocity().Length();
        for (const Car& car : cars) sum += car.body->velocity().Length();
        return sum / static_cast<float>(cars.size() + 1);
    }

    std::vector<std::pair<std::string, int>> Reached() const {
        std::vector<std::pair<std::string, int>> reached{{"the van", vanLoop.reached - vanReachedAtStart}};
        for (const Car& car : cars) reached.emplace_back(car.script->sceneObject().Path(), car.reached);
        return reached;
    }

    void WarmUp() {
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
        for (Car& car : cars) {
            car.lastNode = car.script->currentPathObj;
            car.reached = 0;
        }
        vanReachedAtStart = vanLoop.reached;
        steps = 0;
    }

    struct Car {
        AICarScript* script;
        PhysicsBody* body;
        int lastNode;
        int reached;
    };
    std::unique_ptr<Game> game;
    std::string error;
    std::vector<Car> cars;
    CarController* van = nullptr;
    PhysicsBody* vanBody = nullptr;
    LoopProgress vanLoop;
    int vanReachedAtStart = 0;
    long steps = 0;
};

// ---- Bare Bullet: the same world ---------------------------------------------------------------

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btTransform ToBt(const Pose& p) {
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), ToBt(p.position));
}
btTransform Offset(Vec3 v) { return btTransform(btQuaternion::getIdentity(), ToBt(v)); }
float Damping(float perSecond) { return std::clamp(1.0f - std::exp(-perSecond), 0.0f, 1.0f); }

// Wheel rays that pass through their own chassis and through triggers, as ours do.
class WheelRays : public btVehicleRaycaster {
public:
    WheelRays(btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& from, const btVector3& to, const btCollisionObject& self)
                : ClosestRayResultCallback(from, to), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return object != &self_ && object->hasContactResponse() &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self_;
        } closest(from, to, chassis_);
        world_.rayTest(from, to, closest);
        if (!closest.hasHit()) return nullptr;
        result.m_hitPointInWorld = closest.m_hitPointWorld;
        result.m_hitNormalInWorld = closest.m_hitNormalWorld.normalized();
        result.m_distFraction = closest.m_closestHitFraction;
        return const_cast<btCollisionObject*>(closest.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
};

struct BareTown {
    struct Vehicle {
        btRigidBody* chassis = nullptr;
        Vec3 centerOfMass;
        std::unique_ptr<WheelRays> rays;
        std::unique_ptr<btRaycastVehicle> vehicle;
        std::array<float, 4> radius{};
        LoopProgress loop;
        std::string name;
        bool isVan = false;
        // The traffic's driving, from the car's AICarScript.
        float maxSteer = 0, reach = 4, topSpeed = 0, maxTorque = 0, brakeTorque = 0;
        std::array<btTransform, 4> drawnWheels;
    };

    explicit BareTown(GameTown& ours) {
        world.setGravity({0, -9.81f, 0});
        PhysicsWorld& source = ours.game->physics().world();
        std::vector<std::pair<const PhysicsBody*, std::vector<ColliderDesc>>> bodyColliders;  // in scene order
        ours.game->engine().activeScene().ForEachObject([&](SceneObject& o) {
            if (!o.activeInTree()) return;
            for (const auto& component : o.components()) {
                auto* collider = dynamic_cast<Collider*>(component.get());
                if (!collider || !collider->activeAndEnabled()) continue;
                std::optional<ColliderDesc> desc = source.ColliderSetup(collider->id());
                if (!desc || !desc->enabled) continue;
                if (std::optional<Pose> pose = source.StaticColliderPose(collider->id())) {
                    AddStatic(*desc, *pose);
                } else if (PhysicsBody* body = collider->attachedRigidbody(); body && !desc->isTrigger) {
                    auto owner = std::find_if(bodyColliders.begin(), bodyColliders.end(),
                                              [&](const auto& entry) { return entry.first == body; });
                    if (owner == bodyColliders.end()) owner = bodyColliders.insert(owner, {body, {}});
                    owner->second.push_back(*desc);
                }
            }
        });
        for (const auto& [component, colliders] : bodyColliders) {
            btRigidBody* body = AddBody(source, *component, colliders);
            if (!body) return;
            if (auto* car = component->FindComponent<AICarScript>()) AddCar(source, *body, *component, *car);
            else if (component == ours.vanBody) AddVan(source, *body, *component, ours.vanLoop);
        }
        if (vehicles.size() != 31)
            error = "the bare program has " + std::to_string(vehicles.size()) + " vehicles, not 31";
    }

    ~BareTown() {
        for (Vehicle& v : vehicles) world.removeAction(v.vehicle.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    btCollisionShape* MakeShape(const ColliderShape& shape) {
        std::unique_ptr<btCollisionShape> made;
        if (shape.type == ShapeType::Box) made = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
        else if (shape.type == ShapeType::Sphere) made = std::make_unique<btSphereShape>(shape.radius);
        else if (shape.type == ShapeType::Capsule)
            made = std::make_unique<btCapsuleShape>(shape.radius, std::max(shape.height - 2 * shape.radius, 0.0f));
        else error = "the town has a shape the bare program does not build";
        shapes.push_back(std::move(made));
        return shapes.back().get();
    }

    btTransform Local(const ColliderDesc& desc) {
        return btTransform(
            btQuaternion(desc.rotation.x, desc.rotation.y, desc.rotation.z, desc.rotation.w).normalized(),
            ToBt(desc.center));
    }

    // The static world as Bullet's own examples make it: bodies of no mass (they sleep).
    void AddStatic(const ColliderDesc& desc, const Pose& pose) {
        btCollisionShape* shape = MakeShape(desc.shape);
        if (!shape) return;
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = ToBt(pose) * Local(desc);
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        auto body = std::make_unique<btRigidBody>(info);
        if (desc.isTrigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }

    btRigidBody* AddBody(PhysicsWorld& source, const PhysicsBody& component,
                         const std::vector<ColliderDesc>& colliders) {
        float mass = source.Mass(component.body()).value_or(1);
        Vec3 centre = source.CenterOfMass(component.body()).value_or(Vec3{});
        auto compound = std::make_unique<btCompoundShape>();
        for (const ColliderDesc& desc : colliders) {
            btCollisionShape* child = MakeShape(desc.shape);
            if (!child) return nullptr;
            compound->addChildShape(Offset(-centre) * Local(desc), child);
        }
        btVector3 inertia;
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        const Transform& t = component.transform();  // where the next step puts the body (the van is moved)
        info.m_startWorldTransform = ToBt(Pose{t.position(), t.rotation()}) * Offset(centre);
        info.m_linearDamping = Damping(component.drag);
        info.m_angularDamping = Damping(component.angularDrag);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    Vehicle& AddVehicle(btRigidBody& chassis, const PhysicsBody& component, Vec3 centre,
                        const std::array<WheelDesc, 4>& wheels) {
        Vehicle& v = vehicles.emplace_back();
        v.chassis = &chassis;
        v.centerOfMass = centre;
        v.name = component.sceneObject().Path();
        v.rays = std::make_unique<WheelRays>(world, chassis);
        v.vehicle = std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning{}, &chassis, v.rays.get());
        v.vehicle->setCoordinateSystem(0, 1, 2);
        chassis.setActivationState(DISABLE_DEACTIVATION);  // as Bullet's vehicle examples keep them
        world.addAction(v.vehicle.get());
        float mass = 1 / chassis.getInvMass();
        for (size_t i = 0; i < 4; ++i) {
            // Bullet's spring and damper are per kilogram of chassis; its rest length is the
            // suspension's full reach, as ours.
            const WheelDesc& w = wheels[i];
            btRaycastVehicle::btVehicleTuning tuning;
            tuning.m_suspensionStiffness = w.spring / mass;
            tuning.m_suspensionCompression = w.damper / mass;
            tuning.m_suspensionDamping = w.damper / mass;
            tuning.m_maxSuspensionTravelCm = w.suspensionDistance * 100;
            tuning.m_frictionSlip = w.forwardFriction;
            tuning.m_maxSuspensionForce = 1e6f;
            btWheelInfo& info = v.vehicle->addWheel(ToBt(w.center - centre), {0, -1, 0}, {-1, 0, 0},
                                                    w.suspensionDistance, w.radius, tuning, i < 2);
            // Grip acting above the contact (less body roll), as a share of the centre's height.
            info.m_rollInfluence = std::clamp(1 - w.forceAppPointDistance / std::max(centre.y, 0.1f), 0.0f, 1.0f);
            v.radius[i] = w.radius;
        }
        return v;
    }

    void AddCar(PhysicsWorld& source, btRigidBody& chassis, const PhysicsBody& component, const AICarScript& car) {
        std::array<WheelDesc, 4> wheels;
        const Ref<WheelCollider>* refs[4] = {&car.WheelFL, &car.WheelFR, &car.wheelRL, &car.wheelRR};
        for (size_t i = 0; i < 4; ++i) {
            std::optional<WheelDesc> desc = *refs[i] ? source.WheelSetup((*refs[i])->id()) : std::nullopt;
            if (!desc) {
                error = component.sceneObject().Path() + " lacks a wheel";
                return;
            }
            wheels[i] = *desc;
        }
        Vehicle& v = AddVehicle(chassis, component, source.CenterOfMass(component.body()).value_or(Vec3{}), wheels);
        v.maxSteer = car.maxSteer;
        v.reach = car.distFromPath;
        v.topSpeed = car.topSpeed;
        v.maxTorque = car.maxTorque;
        v.brakeTorque = car.BrakeTorque;
        const auto& path = car.path();
        for (size_t i = 0; i + 1 < path.size(); ++i) v.loop.nodes.push_back(path[i]->transform().position());
        v.loop.next = static_cast<size_t>(car.currentPathObj);
    }

    void AddVan(PhysicsWorld& source, btRigidBody& chassis, const PhysicsBody& component, const LoopProgress& loop) {
        const VehicleSetup& setup = vanSetup;
        std::array<WheelDesc, 4> wheels;
        for (size_t i = 0; i < 4; ++i) {
            wheels[i] = setup.wheel;
            wheels[i].center = setup.wheelPositions[i];
        }
        Vehicle& v = AddVehicle(chassis, component, source.CenterOfMass(component.body()).value_or(Vec3{}), wheels);
        v.isVan = true;
        v.loop = loop;
        v.loop.reached = 0;
    }

    // Where the game's transform of the body would sit.
    btTransform Origin(const Vehicle& v) const {
        return v.chassis->getCenterOfMassTransform() * Offset(-v.centerOfMass);
    }

    void Drive(Vehicle& v) {
        btTransform origin = Origin(v);
        Vec3 node = v.loop.nodes[v.loop.next];
        btVector3 local = origin.invXform(btVector3(node.x, origin.getOrigin().y(), node.z));
        Vec3 toNode{local.x(), local.y(), local.z()};
        float forwardSpeed = v.vehicle->getCurrentSpeedKmHour() / 3.6f;
        btRaycastVehicle& car = *v.vehicle;
        if (v.isVan) {
            v.loop.Follow(toNode, 4);
            Pedals pedals = DriveVan(toNode, forwardSpeed);
            const VehicleSetup& setup = vanSetup;
            float share = std::clamp(std::fabs(forwardSpeed) / setup.topSpeed, 0.0f, 1.0f);
            float lock = setup.maxSteerAngle + (setup.steerAngleAtTopSpeed - setup.maxSteerAngle) * share;
            for (int i = 0; i < 2; ++i) {
                car.setSteeringValue(pedals.steer * lock * kRadians, i);
                car.setBrake(pedals.brake * setup.frontBrakeTorque / v.radius[i] * kStep, i);
            }
            for (int i = 2; i < 4; ++i) {
                car.applyEngineForce(pedals.throttle * kVanDriveForce * 0.5f, i);
                car.setBrake(pedals.brake * setup.rearBrakeTorque / v.radius[i] * kStep, i);
            }
            return;
        }
        // AICarScript's driving: steer at the node, full drive under the top speed, brakes above.
        float length = toNode.Length();
        float angle = length > 1e-4f ? v.maxSteer * toNode.x / length : 0.0f;
        for (int i = 0; i < 2; ++i) car.setSteeringValue(angle * kRadians, i);
        v.loop.Follow(toNode, v.reach);
        float reading = std::nearbyint(forwardSpeed * 6 * 60 * 60 / (1000 * 2 * 3.14159265f));
        bool under = reading <= v.topSpeed;
        for (int i = 2; i < 4; ++i) {
            car.applyEngineForce(under ? v.maxTorque / v.radius[i] : 0.0f, i);
            car.setBrake(under ? 0.0f : v.brakeTorque / v.radius[i] * kStep, i);
        }
    }

    void Step() {
        for (Vehicle& v : vehicles) Drive(v);
        world.stepSimulation(kStep, 1, kStep);
        for (Vehicle& v : vehicles)  // what the game would draw
            for (int i = 0; i < 4; ++i) v.drawnWheels[static_cast<size_t>(i)] = v.vehicle->getWheelTransformWS(i);
        ++steps;
    }

    std::string Check() const {
        for (const Vehicle& v : vehicles) {
            if (v.chassis->getActivationState() == ISLAND_SLEEPING) return v.name + " fell asleep";
            const btVector3& p = v.chassis->getCenterOfMassPosition();
            const btVector3& velocity = v.chassis->getLinearVelocity();
            if (!Finite({p.x(), p.y(), p.z()}) || !Finite({velocity.x(), velocity.y(), velocity.z()}))
                return v.name + " has a number that is not finite";
        }
        return {};
    }

    float MeanSpeed() const {
        float sum = 0;
        for (const Vehicle& v : vehicles) sum += v.chassis->getLinearVelocity().length();
        return sum / static_cast<float>(vehicles.size());
    }

    std::vector<std::pair<std::string, int>> Reached() const {
        std::vector<std::pair<std::string, int>> reached;
        for (const Vehicle& v : vehicles) reached.emplace_back(v.name, v.loop.reached);
        return reached;
    }

    void WarmUp() {
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
        for (Vehicle& v : vehicles) v.loop.reached = 0;
        steps = 0;
    }

    const VehicleSetup vanSetup;  // what the van's CarController drives it with
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<Vehicle> vehicles;
    std::string error;
    long steps = 0;
};

// Both towns are built once, ours first and the bare one from it while everything is at rest.
struct Towns {
    GameTown ours;
    std::unique_ptr<BareTown> bare = ours.error.empty() ? std::make_unique<BareTown>(ours) : nullptr;
    bool oursWarm = false, bareWarm = false;
};

Towns& TheTowns() {
    static Towns towns;
    return towns;
}

template <class Town>
void RunSteps(benchmark::State& state, Town& town, bool& warm, const std::string& error) {
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!warm) town.WarmUp();
    warm = true;
    std::string fault;
    for (auto _ : state) {
        town.Step();
        if (town.steps % kCheckEvery == 0 && !(fault = town.Check()).empty()) break;
    }
    if (fault.empty()) fault = CheckProgress(town.steps, town.Reached());
    if (!fault.empty()) state.SkipWithError(fault.c_str());
    state.counters["game_s"] = static_cast<double>(town.steps) * kStep;
    state.counters["mean_mps"] = town.MeanSpeed();
}

void BM_OursVanAndThirtyCars(benchmark::State& state) {
    Towns& towns = TheTowns();
    RunSteps(state, towns.ours, towns.oursWarm, towns.ours.error);
}
// Five rounds of each, interleaved at random, so that the machine's load falls on both alike.
BENCHMARK(BM_OursVanAndThirtyCars)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BareBulletVanAndThirtyCars(benchmark::State& state) {
    Towns& towns = TheTowns();
    RunSteps(state, *towns.bare, towns.bareWarm, towns.bare ? towns.bare->error : towns.ours.error);
}
BENCHMARK(BM_BareBulletVanAndThirtyCars)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Prints the ratio of the two steps' medians (or of single runs) once both have run; remembers a
// benchmark that failed, so the program's exit status tells.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            failed_ = failed_ || run.error_occurred;
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                perStep_[name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ours = perStep_.find("BM_OursVanAndThirtyCars"), bare = perStep_.find("BM_BareBulletVanAndThirtyCars");
        if (ours != perStep_.end() && bare != perStep_.end())
            std::printf(
                "Physics step of the van and 30 cars driving: ours %.1f us, bare Bullet %.1f us, ours / bare %.2f\n",
                ours->second, bare->second, ours->second / bare->second);
    }

    bool Failed() const { return failed_; }

private:
    std::map<std::string, double> perStep_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaved unless the command line says otherwise.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_enable_random_interleaving=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
