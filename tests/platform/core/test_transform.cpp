/*
 * Builds small parent and child hierarchies in a fresh Engine for each test and checks how local
 * and world values convert, what reparenting does to pose and child order, and how LookAt turns an
 * object. Vectors are compared within 1e-4 per component because rotations leave rounding error,
 * while objects are compared by address.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldAndLocalValuesGoThroughTheParents) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    SceneObject& child = engine.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {11, 0, 0});  // +90 about y turns forward into +x
    ExpectNear(child.transform().eulerAngles(), {0, 90, 0});
    ExpectNear(parent.transform().WorldToLocalPoint({11, 0, 0}), {0, 0, 1});

    // The offset from the parent is (0, 5, 0). It lies along the parent's rotation axis, so the 90
    // degree turn leaves it unchanged in local space.
    child.transform().SetPosition({10, 5, 0});
    ExpectNear(child.transform().localPosition(), {0, 5, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseAndChildOrder) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    a.transform().SetPosition({1, 2, 3});
    SceneObject& b = engine.CreateObject("b");
    b.transform().SetPosition({5, 0, 0});
    SceneObject& c = engine.CreateObject("c", &b.transform());
    // The world pose is kept, so the local position becomes (1, 2, 3) - (5, 0, 0) = (-4, 2, 3).
    // The child c was attached first and stays at index 0.
    a.transform().SetParent(&b.transform());
    ExpectNear(a.transform().position(), {1, 2, 3});
    ExpectNear(a.transform().localPosition(), {-4, 2, 3});
    EXPECT_EQ(b.transform().GetChild(0), &c.transform());
    EXPECT_EQ(b.transform().GetChild(1), &a.transform());
    EXPECT_EQ(b.transform().Find("a"), &a.transform());
    EXPECT_EQ(engine.activeScene().FindPath("b/a"), &a);
    EXPECT_EQ(a.Path(), "b/a");
    b.transform().SetParent(&a.transform());  // would make a cycle: refused
    EXPECT_EQ(b.transform().parent(), nullptr);
}

TEST(Transform, LookAtTurnsForwardTowardTheTarget) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    a.transform().SetPosition({0, 0, 0});
    a.transform().LookAt({-3, 0, 0});
    ExpectNear(a.transform().forward(), {-1, 0, 0});
    // The yaw comes back as 270 rather than -90.
    ExpectNear(a.transform().eulerAngles(), {0, 270, 0});
}

}  // namespace
