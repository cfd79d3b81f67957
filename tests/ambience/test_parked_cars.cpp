// The car park's cars are bodies the van pushes: one shoved from behind slides away, comes to
// rest and sleeps, is never left inside the van, and the level goes on.
#include <array>
#include <cmath>

#include "../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "hud/GUICOntroller.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

// A collider box in the world: centre, the three axes and the half sizes along them.
struct Box {
    Vec3 centre;
    std::array<Vec3, 3> axes;
    Vec3 half;
};

Box WorldBox(const SceneObject& object, float shrink) {
    const auto* volume = object.FindComponent<BoxVolume>();
    const Transform& t = object.transform();
    return {t.TransformPoint(volume->center), {t.right(), t.up(), t.forward()}, volume->size * 0.5f - Vec3{shrink, shrink, shrink}};
}

float Along(const Box& box, Vec3 axis) {
    return box.half.x * std::fabs(Dot(box.axes[0], axis)) + box.half.y * std::fabs(Dot(box.axes[1], axis)) +
           box.half.z * std::fabs(Dot(box.axes[2], axis));
}

// Separating axes of two boxes: their six face normals and the nine edge crossings.
bool Overlap(const Box& a, const Box& b) {
    std::vector<Vec3> axes(a.axes.begin(), a.axes.end());
    axes.insert(axes.end(), b.axes.begin(), b.axes.end());
    for (const Vec3& u : a.axes)
        for (const Vec3& v : b.axes)
            if (Vec3 c = Cross(u, v); c.SqrLength() > 1e-6f) axes.push_back(c.Normalized());
    const Vec3 between = b.centre - a.centre;
    for (const Vec3& axis : axes)
        if (std::fabs(Dot(between, axis)) > Along(a, axis) + Along(b, axis)) return false;
    return true;
}

struct ParkedCars : GameFixture {
    ParkedCars() {
        LevelsGUI::levelNumber = 1;
        EXPECT_TRUE(game.LoadScene("1"));
        Frames(2);
    }
    bool Sleeping(SceneObject& object) {
        auto& world = game.engine().service<PhysicsSystem>()->world();
        return world.IsSleeping(object.FindComponent<PhysicsBody>()->body()).value_or(false);
    }
};

TEST_F(ParkedCars, AShovedCarSlidesAwaySleepsAndIsNeverLeftInsideTheVan) {
    SceneObject* van = Find("Van");
    SceneObject* car = Find("Town/Blocks/ParkedCars/Parked0_0");
    ASSERT_NE(car, nullptr);
    Frames(60 * 3);  // dropped onto its wheels' height, then two seconds still
    EXPECT_TRUE(Sleeping(*car)) << "a parked car at rest sleeps";
    const Vec3 parked = car->transform().position();
    // The van 9 m behind it, facing it, then full throttle into its tail for three seconds.
    van->transform().SetPosition(parked + Vec3{0, 0.2f, -9});
    van->transform().SetRotation(car->transform().rotation());
    van->FindComponent<PhysicsBody>()->SetVelocity({});
    Frames(2);
    game.input().SetAxis("Vertical", 1);
    bool everOverlapped = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        everOverlapped |= Overlap(WorldBox(*van, 0.1f), WorldBox(*car, 0.1f));
    }
    game.input().SetAxis("Vertical", 0);
    game.input().SetButton("Handbrake", true);
    Frames(60 * 6);
    EXPECT_GT(Distance(car->transform().position(), parked), 2.0f) << "pushed along";
    EXPECT_FALSE(everOverlapped) << "the car went into the van";
    EXPECT_FALSE(Overlap(WorldBox(*van, 0.02f), WorldBox(*car, 0.02f))) << "the car is left inside the van";
    EXPECT_TRUE(Sleeping(*car)) << "at rest again";
    EXPECT_NEAR(car->transform().up().y, 1.0f, 0.05f) << "on its wheels";
    EXPECT_FALSE(Find("GUI/HUD/GameOverPanel")->activeInTree());
    EXPECT_FALSE(GUICOntroller::GameOver);
}

}  // namespace
