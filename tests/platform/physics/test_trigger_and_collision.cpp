// Trigger enter/stay/exit and collision enter events of the physics world.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestScene.h"

namespace {

// Steps small physics scenes and checks which trigger and collision events come out of which step.
// The trigger tests copy the world's event list into a log inside the run callback, numbered by
// step, then compare the step numbers per phase and per user value of the other collider. The
// collision test gathers events through the same callback. Steps are 0.02 s long, so times and
// speeds translate directly into expected step numbers.
constexpr uint64_t kTriggerUser = 100;

struct SeenTrigger {
    int step;
    TriggerEvent event;
};

// Runs the scene and keeps every trigger event with the number of the step that reported it.
struct TriggerLog {
    explicit TriggerLog(PhysicsTestScene& s) : scene(s) {}

    void Run(float seconds) {
        scene.Run(seconds, [&] {
            // Counted before the events are read, so the first step is 1 and `step` names the
            // latest step once Run returns.
            ++step;
            for (const TriggerEvent& e : scene.world.TriggerEvents()) seen.push_back({step, e});
        });
    }
    // One entry per matching event in step order, so the size counts events and a step reported
    // twice appears twice.
    std::vector<int> Steps(TriggerPhase phase, uint64_t otherUser) const {
        std::vector<int> steps;
        for (const SeenTrigger& s : seen) {
            if (s.event.phase == phase && s.event.otherUser == otherUser) steps.push_back(s.step);
        }
        return steps;
    }
    // The step counter runs on, so `log.step` still names the latest step after a clear.
    void Clear() { seen.clear(); }

    PhysicsTestScene& scene;
    int step = 0;
    std::vector<SeenTrigger> seen;
};

// Both ends are included: Range(3, 5) gives 3, 4, 5, and a last below first gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> steps;
    for (int i = first; i <= last; ++i) steps.push_back(i);
    return steps;
}

TEST(Triggers, EachColliderOfAPassingBodyEntersStaysAndExits) {
    PhysicsTestScene scene(PhysicsSettings{.gravity = {0, 0, 0}});
    ColliderId trigger = scene.AddStaticTrigger({0, 5, 0}, {1, 1, 1}, kTriggerUser);
    BodyDesc desc;
    desc.pose.position = {-6, 5, 0};
    BodyId body = scene.world.CreateBody(desc);
    ColliderDesc front = Solid(ColliderShape::Box({0.4f, 0.4f, 0.4f}));
    front.center = {1, 0, 0};
    front.userValue = 21;
    ColliderDesc rear = front;
    rear.center = {-1, 0, 0};
    rear.userValue = 22;
    scene.world.AddCollider(body, front);
    scene.world.AddCollider(body, rear);
    scene.world.SetLinearVelocity(body, {5, 0, 0});

    TriggerLog log(scene);
    // At 5 m/s the body covers 12.5 m, which puts the rear collider's back face at x = 5.1, well
    // beyond the volume's far side at x = 1, so both exits fall within the run.
    log.Run(2.5f);

    for (uint64_t user : {21u, 22u}) {
        SCOPED_TRACE(user);
        std::vector<int> enter = log.Steps(TriggerPhase::Enter, user);
        std::vector<int> exit = log.Steps(TriggerPhase::Exit, user);
        ASSERT_EQ(enter.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        // Stay is expected from the enter step itself up to the step before the exit, without a
        // gap.
        EXPECT_EQ(log.Steps(TriggerPhase::Stay, user), Range(enter[0], exit[0] - 1));
    }
    // The front face needs 36 steps from x = -4.6 to the volume at x = -1; a step's overlaps are
    // found where the bodies stood when it began, so the enter shows one step later. The rear
    // collider follows 0.4 s (20 steps) behind.
    int frontEnter = log.Steps(TriggerPhase::Enter, 21)[0];
    // 3.6 m at 0.1 m a step ends exactly at the face, where rounding can tip the result by a step.
    EXPECT_NEAR(frontEnter, 37, 1);
    EXPECT_NEAR(log.Steps(TriggerPhase::Enter, 22)[0] - frontEnter, 20, 1);
    for (const SeenTrigger& s : log.seen) {
        EXPECT_EQ(s.event.trigger, trigger);
        EXPECT_EQ(s.event.triggerUser, kTriggerUser);
    }
}

TEST(Triggers, StayGoesOnWhileTheBodySleepsOrIsKinematicAndTheGroundIsIgnored) {
    PhysicsTestScene scene;
    scene.AddStaticTrigger({0, 0.8f, 0}, {2, 1, 2}, kTriggerUser);  // sunk into the ground
    BodyId box = scene.AddBox({0, 3, 0}, {0.5f, 0.5f, 0.5f}, 5);
    TriggerLog log(scene);

    log.Run(4);
    ASSERT_TRUE(scene.world.IsSleeping(box).value());
    ASSERT_TRUE(scene.world.SetKinematic(box, true));
    log.Run(2);

    ASSERT_EQ(log.Steps(TriggerPhase::Enter, 5).size(), 1u);
    int enter = log.Steps(TriggerPhase::Enter, 5)[0];
    // One unbroken row of stays through landing, falling asleep and turning kinematic, up to the
    // last step run.
    EXPECT_EQ(log.Steps(TriggerPhase::Stay, 5), Range(enter, log.step));
    EXPECT_TRUE(log.Steps(TriggerPhase::Exit, 5).empty());
    for (const SeenTrigger& s : log.seen) EXPECT_EQ(s.event.otherUser, 5u);  // never the ground

    // The volume ends at x = 2 and the moved box begins at x = 9.5, so the next step has to report
    // the exit.
    scene.world.SetBodyPose(box, {{10, 0.5f, 0}, {}});
    log.Clear();
    log.Run(kStep);
    EXPECT_EQ(log.Steps(TriggerPhase::Exit, 5), std::vector<int>{log.step});
}

TEST(Triggers, DisablingGivesExitAndEnablingEnterWhileRemovingIsSilent) {
    PhysicsTestScene scene;
    ColliderId trigger = scene.AddStaticTrigger({0, 1, 0}, {2, 1, 2}, kTriggerUser);
    BodyId box = scene.AddBox({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 5);
    BodyId other = scene.AddBox({1, 0.5f, 1}, {0.3f, 0.3f, 0.3f}, 6);
    // On its way down the ray crosses the trigger's top at y = 2 before the box's top at y = 1;
    // the test relies on getting the box's collider back.
    ColliderId boxShape = scene.world.RayCast({0, 5, 0}, {0, -1, 0}, 10)->collider;
    TriggerLog log(scene);
    log.Run(0.2f);
    ASSERT_EQ(log.Steps(TriggerPhase::Enter, 5).size(), 1u);

    struct Toggle {
        const char* what;
        ColliderId collider;
    };
    for (Toggle toggle : {Toggle{"the body's collider", boxShape}, Toggle{"the trigger", trigger}}) {
        SCOPED_TRACE(toggle.what);
        log.Clear();
        scene.world.SetColliderEnabled(toggle.collider, false);
        log.Run(kStep);
        EXPECT_EQ(log.Steps(TriggerPhase::Exit, 5), std::vector<int>{log.step});
        scene.world.SetColliderEnabled(toggle.collider, true);
        log.Run(kStep);
        EXPECT_EQ(log.Steps(TriggerPhase::Enter, 5), std::vector<int>{log.step});
    }

    log.Clear();
    // Unlike disabling, removal must give no exit for either box, and taking the collider away
    // leaves its body in the world.
    scene.world.RemoveCollider(boxShape);
    scene.world.DestroyBody(other);
    log.Run(0.2f);
    EXPECT_TRUE(log.seen.empty());
    EXPECT_TRUE(scene.world.Exists(box));
}

TEST(Collisions, EnterComesOncePerNewPairWithTheImpactSpeed) {
    PhysicsTestScene scene;
    scene.AddStaticTrigger({0, 1, 0}, {1, 0.2f, 1}, kTriggerUser);  // in the way: no collision
    BodyId lower = scene.AddBox({0, 2.5f, 0}, {0.5f, 0.5f, 0.5f}, 5);
    std::vector<CollisionEvent> seen;
    auto record = [&] {
        for (const CollisionEvent& e : scene.world.CollisionEvents()) seen.push_back(e);
    };

    scene.Run(3, record);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, scene.ground);
    EXPECT_EQ(seen[0].firstUser, kGroundUser);
    EXPECT_EQ(seen[0].secondUser, 5u);
    // About 6.26 m/s. Gravity adds about 0.2 m/s per step, so the tolerance allows for two steps.
    EXPECT_NEAR(seen[0].relativeSpeed, std::sqrt(2 * 9.81f * 2.0f), 0.4f);  // fell 2 m
    EXPECT_NEAR(seen[0].normal.y, -1, 1e-3f);  // on the box, towards the ground
    EXPECT_NEAR(seen[0].point.y, 0, 0.05f);

    seen.clear();
    scene.AddBox({0, 2.5f, 0}, {0.4f, 0.4f, 0.4f}, 6);
    scene.Run(3, record);
    // The lower box still rests on the ground, and that old pair must not be reported again beside
    // the new one.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].firstUser, 5u);
    EXPECT_EQ(seen[0].secondUser, 6u);
    EXPECT_TRUE(scene.world.Exists(lower));
}

}  // namespace
