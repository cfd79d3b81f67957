// Gathering a frame without OpenGL: the camera chosen and its matrices, the sun, and what is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "../render/GltfFixture.h"
#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/gl/RenderList.h"

namespace {

// Where a world point lands: x to the right and y up in -1..1, z the depth from -1 (near) to 1 (far).
Vec3 OnScreen(const RenderList& list, Vec3 world) { return list.viewProjection().TransformPoint(world); }

// Compares axis by axis, so a failure shows which one is off. It is reported at these lines, not
// the caller's; use SCOPED_TRACE where one test calls this often.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Where the camera stands and its Euler angles in degrees, as SetEulerAngles takes them.
struct CameraPose {
    Vec3 position, angles;
};

class CameraMatrices : public ::testing::TestWithParam<CameraPose> {};

// The expected points are built from the eye's own forward, right and up, so the same checks hold
// for any pose and a new one needs no numbers worked out by hand.
TEST_P(CameraMatrices, ShowWhatIsAheadInTheCentreTheRightOnTheRightAndUpAbove) {
    Engine engine;
    SceneObject& eye = engine.CreateObject("Eye");
    eye.transform().SetPosition(GetParam().position);
    eye.transform().SetEulerAngles(GetParam().angles);
    eye.Attach<Camera>();
    RenderList list;
    list.Collect(engine, 16.0f / 9.0f);

    const Transform& t = eye.transform();
    Vec3 ahead = t.position() + t.forward() * 10;
    Vec3 centre = OnScreen(list, ahead);
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);
    EXPECT_GT(centre.z, -1);
    EXPECT_LT(centre.z, 1);
    EXPECT_GT(OnScreen(list, ahead + t.right() * 2).x, 0.1f) << "the picture is mirrored";
    EXPECT_GT(OnScreen(list, ahead + t.up() * 2).y, 0.1f) << "the picture is upside down";
    // Compares a point 2 units ahead with the one 10 units ahead; a reversed depth range would
    // fail here although the centre check above passes.
    EXPECT_LT(OnScreen(list, t.position() + t.forward() * 2).z, centre.z) << "nearer must be shallower";
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraMatrices,
                         ::testing::Values(CameraPose{{0, 0, 0}, {0, 0, 0}}, CameraPose{{5, 2, -10}, {14, 0, 0}},
                                           CameraPose{{-3, 4, 7}, {10, 90, 0}}, CameraPose{{0, 1, 0}, {-20, 225, 15}}));

// A plain test sharing the suite's name: it runs as CameraMatrices, while the parameterised one
// runs as Poses/CameraMatrices, so a filter on one name does not select the other.
TEST(CameraMatrices, FieldOfViewIsVerticalAndClipPlanesMapToTheDepthRange) {
    Engine engine;
    SceneObject& eye = engine.CreateObject("Eye");
    eye.Attach<Camera>().fieldOfView = 60;
    RenderList list;
    const float aspect = 2;
    list.Collect(engine, aspect);
    // Half of 60 degrees is 30, so the view's top edge at distance 20 is 20 * tan(30) = 11.55 up.
    // With aspect 2 the right edge is 23.09 out. If the angle were taken as horizontal, both edge
    // checks below would fail.
    const float d = 20, halfHeight = d * std::tan(30 * kDegToRad);
    // The expected depth comes from the point on the axis at the same distance, because depth
    // depends on the distance along the view direction and not on height.
    ExpectNear(OnScreen(list, {0, halfHeight, d}), {0, 1, OnScreen(list, {0, 0, d}).z});
    EXPECT_NEAR(OnScreen(list, {halfHeight * aspect, 0, d}).x, 1, 1e-4f);
    EXPECT_NEAR(OnScreen(list, {0, 0, RenderList::kNearPlane}).z, -1, 1e-4f);
    EXPECT_NEAR(OnScreen(list, {0, 0, RenderList::kFarPlane}).z, 1, 1e-3f);
    ExpectNear(list.eye(), {0, 0, 0});
}

TEST(CameraChoice, TheEnabledCameraWithTheHighestDepthOnAnActiveObjectIsDrawn) {
    Engine engine;
    auto add = [&](const char* name, float depth) -> Camera& {
        auto& camera = engine.CreateObject(name).Attach<Camera>();
        camera.depth = depth;
        return camera;
    };
    Camera& low = add("Low", -1);
    Camera& first = add("First", 2);
    Camera& tie = add("Tie", 2);
    // These two have the highest depths of all, 9 and 8, so a choice that forgot either the
    // enabled or the active check would pick one of them at once.
    add("Disabled", 9).SetEnabled(false);
    add("Inactive", 8).sceneObject().SetActive(false);
    RenderList list;

    // One list is collected again after each change, so the choice must be made anew every time:
    // First, then Tie, then Low, and finally null rather than a pointer left from the previous
    // frame.
    list.Collect(engine, 1);
    EXPECT_EQ(list.camera(), &first) << "on a tie the first in tree order wins";
    first.SetEnabled(false);
    list.Collect(engine, 1);
    EXPECT_EQ(list.camera(), &tie);
    tie.sceneObject().SetActive(false);
    list.Collect(engine, 1);
    EXPECT_EQ(list.camera(), &low);
    low.SetEnabled(false);
    list.Collect(engine, 1);
    EXPECT_EQ(list.camera(), nullptr);
}

TEST(DrawnObjects, EnabledRenderersOnActiveObjectsWithTheColourTheyDraw) {
    Engine engine;
    auto red = std::make_shared<Material>();
    red->color = {1, 0, 0, 1};
    auto add = [&](const char* name, Transform* parent = nullptr) -> MeshDrawer& {
        auto& renderer = engine.CreateObject(name, parent).Attach<MeshDrawer>();
        renderer.baseMaterial = red;
        return renderer;
    };
    add("Shared").mesh = "sphere";
    // material() gives this drawer a copy of its own to change. The later check on red makes sure
    // that the shared material, which "Shared" also draws with, was not painted blue.
    add("OwnCopy").material().color = {0, 0, 1, 1};
    add("Disabled").SetEnabled(false);
    SceneObject& hidden = engine.CreateObject("Hidden");
    add("UnderHidden", &hidden.transform());
    // Only the parent is switched off. The child's drawer stays enabled, so it is left out solely
    // because an object above it is inactive.
    hidden.SetActive(false);
    add("NoMaterial").baseMaterial = nullptr;
    RenderList list;
    list.Collect(engine, 1);

    // Of five drawers three remain: Shared, OwnCopy and NoMaterial, in the order they were
    // created, which the indices below rely on. The scene has no camera, and its objects are
    // gathered all the same.
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[0].mesh, static_cast<uint32_t>(PrimitiveMesh::Sphere));
    EXPECT_EQ(list.items()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items()[1].color, (Color{0, 0, 1, 1})) << "the own copy is drawn";
    EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
    // A drawer without a base material is still drawn, in white.
    EXPECT_EQ(list.items()[2].color, Color::White());
}

TEST(DrawnObjects, WorldMatrixCarriesEveryParentsPositionRotationAndScale) {
    Engine engine;
    SceneObject& root = engine.CreateObject("Root");
    root.transform().SetLocalPosition({1, 2, 3});
    root.transform().SetLocalEulerAngles({0, 30, 0});
    root.transform().SetLocalScale({2, 1, 0.5f});
    SceneObject& middle = engine.CreateObject("Middle", &root.transform());
    middle.transform().SetLocalPosition({0, 1, 2});
    middle.transform().SetLocalEulerAngles({10, 0, 20});
    middle.transform().SetLocalScale({1, 3, 1});
    middle.Attach<MeshDrawer>();
    SceneObject& leaf = engine.CreateObject("Leaf", &middle.transform());
    leaf.transform().SetLocalPosition({1, 0, 0});
    // The negative X makes the leaf mirrored. The scales multiply to 2 * 1 * 0.5 = 1 for the root,
    // 3 for the middle and -3 for the leaf: a negative product flips triangle winding, so the leaf
    // must be flagged and the middle must not.
    leaf.transform().SetLocalScale({-1, 1, 1});
    leaf.Attach<MeshDrawer>();
    RenderList list;
    list.Collect(engine, 1);

    ASSERT_EQ(list.items().size(), 2u);
    // The root has no drawer, so item 0 is the middle object and item 1 the leaf.
    const DrawItem& item = list.items()[1];
    for (Vec3 p : {Vec3{}, Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0.2f, 0.1f}})
        ExpectNear(item.model.TransformPoint(p), leaf.transform().TransformPoint(p));
    EXPECT_TRUE(item.mirrored);
    EXPECT_FALSE(list.items()[0].mirrored);

    // Normals stay perpendicular to the surface under the non-uniform scale.
    const auto& n = item.normalMatrix;
    // The normal matrix is nine floats stored column by column, so the X row reads elements 0, 3
    // and 6.
    auto normalToWorld = [&](Vec3 v) {
        return Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                    n[2] * v.x + n[5] * v.y + n[8] * v.z};
    };
    // Two directions at right angles before the transform. Stretching X by 2 shows why normals
    // need their own matrix: (1, 1) and (1, -1) become (2, 1) and (2, -1), whose dot product is 3,
    // while dividing the normal's X instead gives (0.5, 1) and a product of 0.
    Vec3 normal = Vec3{1, 1, 0}.Normalized(), tangent = Vec3{1, -1, 0}.Normalized();
    // TransformPoint also adds the position; subtracting the transformed origin leaves the
    // direction alone.
    Vec3 worldTangent = item.model.TransformPoint(tangent) - item.model.TransformPoint({});
    EXPECT_NEAR(Dot(normalToWorld(normal), worldTangent), 0, 1e-4f);
}

TEST(Sun, TheFirstEnabledLightShinesAlongItsForwardWithItsColourTimesIntensity) {
    Engine engine;
    RenderList list;
    list.Collect(engine, 1);
    // With no light in the scene the default angles apply. The vector points toward the sun, hence
    // the minus: a light shines along its forward.
    ExpectNear(list.towardSun(), -(Quat::Euler(RenderList::kDefaultSunAngles) * Vec3::Forward()));
    EXPECT_GT(list.towardSun().y, 0.5f) << "the default sun stands high";
    EXPECT_EQ(list.sunColor(), (Color{1, 1, 1, 1}));

    SceneObject& off = engine.CreateObject("Off");
    // Created before the real sun, so taking the first light without checking that it is enabled
    // would fail.
    off.Attach<Light>().SetEnabled(false);
    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // straight down
    Light& light = sun.Attach<Light>();
    light.color = {1, 0.5f, 0, 1};
    light.intensity = 0.5f;
    engine.CreateObject("Second").Attach<Light>();
    list.Collect(engine, 1);
    ExpectNear(list.towardSun(), {0, 1, 0});
    // Intensity scales the colour but not its alpha: 1 * 0.5, 0.5 * 0.5, 0 * 0.5, and alpha stays
    // 1.
    EXPECT_EQ(list.sunColor(), (Color{0.5f, 0.25f, 0, 1}));
}

TEST(Sun, PointLightsAreNotTheSun) {
    Engine engine;
    engine.CreateObject("Eye").Attach<Camera>();
    // The lamp comes before the sun in the scene, so it would be chosen if the light's type were
    // ignored.
    SceneObject& lamp = engine.CreateObject("Lamp");
    Light& lamplight = lamp.Attach<Light>();
    lamplight.lightType = "point";
    // Called after lightType is set, so that it runs with "point" in place.
    lamplight.OnCreate();
    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({-30, 0, 0});  // below the horizon: night
    sun.Attach<Light>();
    RenderList list;
    list.Collect(engine, 1);
    // A pitch of -30 tilts forward up by sin(30) = 0.5, so the direction toward the sun has y =
    // -0.5, below the horizon.
    ExpectNear(list.towardSun(), -(Quat::Euler({-30, 0, 0}) * Vec3::Forward()));
    EXPECT_EQ(list.sunColor(), (Color{0, 0, 0, 1})) << "a sun under the ground lights nothing";
    EXPECT_LT(list.skyColor().b, 0.3f) << "the night sky is dark";
}

TEST(LightPools, OnlyActiveOnesInViewAreDrawnStretchedToTheirSizeInTheirColourTimesIntensity) {
    Engine engine;
    engine.CreateObject("Eye").Attach<Camera>();  // looks along +Z
    auto pool = [&](const char* name, Vec3 position) -> SceneObject& {
        SceneObject& object = engine.CreateObject(name);
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles({0, 90, 0});
        LightPool& p = object.Attach<LightPool>();
        p.color = {1, 0.5f, 0.25f, 1};
        p.intensity = 2;
        p.width = 4;
        p.length = 10;
        return object;
    };
    // Each of the other two fails one condition only: Behind is active but at the eye's back, Off
    // is ahead but inactive.
    pool("Ahead", {0, -2, 20});
    pool("Behind", {0, -2, -40});
    pool("Off", {0, -2, 30}).SetActive(false);
    RenderList list;
    list.Collect(engine, 1);
    ASSERT_EQ(list.lightPools().size(), 1u);
    // The colour doubles past 1 without being clamped. For the corner (0.5, 0, 0.5), width 4 and
    // length 10 give (2, 0, 5); the quarter turn makes that (5, 0, -2), and adding the position
    // (0, -2, 20) gives (5, -2, 18).
    const LightPoolItem& seen = list.lightPools()[0];
    EXPECT_EQ(seen.color, (Color{2, 1, 0.5f, 1}));
    // Turned 90 degrees: its length runs along the world's X, its width along Z.
    ExpectNear(seen.model.TransformPoint({0.5f, 0, 0.5f}), {5, -2, 18});
}

TEST(DrawnObjects, MaterialsGlowOnlyWhileTheirEmissionKeywordIsOn) {
    Engine engine;
    auto windows = std::make_shared<Material>();
    windows->emission = {1, 0.8f, 0.4f, 1};
    engine.CreateObject("Window").Attach<MeshDrawer>().baseMaterial = windows;
    RenderList list;
    list.Collect(engine, 1);
    EXPECT_EQ(list.items()[0].emission, Color::Black());
    // Changed on the shared material after the first Collect: the next one must read it again,
    // without the drawer being touched.
    windows->EnableKeyword("_EMISSION");
    list.Collect(engine, 1);
    EXPECT_EQ(list.items()[0].emission, windows->emission);
}

TEST(DrawnObjects, AnUnknownMeshIsSkippedWithOneWarning) {
    Engine engine;
    engine.CreateObject("Odd").Attach<MeshDrawer>().mesh = "teapot";
    engine.CreateObject("Box").Attach<MeshDrawer>();
    // Has to exist before the first Collect, which is the one that warns; the second must stay
    // silent.
    LogCapture log;
    RenderList list;
    list.Collect(engine, 1);
    list.Collect(engine, 1);
    EXPECT_EQ(list.items().size(), 1u);
    EXPECT_EQ(log.Count("'teapot'"), 1);
    EXPECT_TRUE(log.Contains("'teapot'", LogLevel::Warning));
}

TEST(DrawnModels, EachPartIsAnItemInTheMeshTableCulledByTheModelsSphere) {
    Engine engine;
    engine.CreateObject("Eye").Attach<Camera>();
    auto figure = LoadModelFile({"models/figure.glb", WalkingFigure().Glb()});
    for (float x : {-3.0f, 3.0f}) {
        SceneObject& object = engine.CreateObject("Figure");
        object.transform().SetPosition({x, 0, 10});
        object.Attach<MeshDrawer>().mesh = MeshChoice("models/figure.glb", figure);
    }
    engine.CreateObject("Box").Attach<MeshDrawer>();
    RenderList list;
    list.Collect(engine, 1);
    ASSERT_EQ(list.models().size(), 1u) << "both objects share the model's meshes";
    // Mesh numbers form one table: the primitives come first, under their enum values, and the
    // parts of each model follow. The two figures add their parts once to this table but twice to
    // the items.
    EXPECT_EQ(list.models()[0].firstMesh, static_cast<uint32_t>(kPrimitiveMeshCount));
    EXPECT_EQ(list.meshCount(), kPrimitiveMeshCount + figure->parts.size());
    ASSERT_EQ(list.items().size(), 2 * figure->parts.size() + 1);
    const DrawItem& body = list.items()[0];
    EXPECT_EQ(body.mesh, list.models()[0].firstMesh);
    // The figures are neither turned nor scaled, so the sphere's centre only shifts by the
    // object's position and its radius stays the model's own.
    ExpectNear(body.centre, Vec3{-3, 0, 10} + figure->boundsCentre);
    EXPECT_FLOAT_EQ(body.radius, figure->boundsRadius);
    ExpectNear(list.items()[1].centre, body.centre);  // every part is culled with the whole model
}

TEST(DrawnModels, TheAnimatorsTrueFlagPlaysItsClipInGameTimeAndOtherwiseTheModelRests) {
    Engine engine;
    auto figure = LoadModelFile({"models/figure.glb", WalkingFigure().Glb()});
    SceneObject& object = engine.CreateObject("Passenger");
    object.Attach<MeshDrawer>().mesh = MeshChoice("models/figure.glb", figure);
    Animator& animator = object.Attach<Animator>();
    RenderList list;
    // Gathers the frame again on each call, so it gives the leg's place as of now. It relies on
    // the leg being the last item.
    auto legTip = [&] {
        list.Collect(engine, 1);
        return list.items().back().model.TransformPoint({0, 1, 0});  // the leg is the moving part
    };
    Vec3 rest = legTip();
    animator.SetFlag("idle", true);  // no clip of that name: still at rest
    engine.RunFrame(0.25f);
    ExpectNear(legTip(), rest);
    animator.SetFlag("walk", true);
    // The clip is expected at 0.25 s, not 0.5: the quarter second that passed before the flag was
    // set does not count.
    engine.RunFrame(0.25f);
    // The caller provides the buffers, one entry for each node. The object stands at the origin
    // unturned, so the model's node matrix can be compared with the world position directly.
    std::vector<NodePose> pose(figure->nodes.size());
    std::vector<Mat4> matrices(figure->nodes.size());
    figure->Pose(figure->clips[0], 0.25, pose);
    figure->NodeMatrices(pose, matrices);
    ExpectNear(legTip(), matrices[1].TransformPoint({0, 1, 0}));
    // Guards the comparison above, which would also pass if neither pose had moved.
    EXPECT_GT(Distance(legTip(), rest), 0.3f);
    {
        AllocationCounter allocations;  // posing a walking figure is part of every frame
        // The list has already gathered this same scene, so its storage has grown to size; a new
        // list could not be held to zero.
        list.Collect(engine, 1);
        EXPECT_EQ(allocations.count(), 0);
    }
    // No frame is run in between: clearing the flag brings back the rest pose at the very next
    // Collect.
    animator.SetFlag("walk", false);
    ExpectNear(legTip(), rest);
}

TEST(DrawnModels, UnderItsScreenShareAnObjectShowsItsFarFormOrNothing) {
    Engine engine;
    engine.CreateObject("Eye").Attach<Camera>().fieldOfView = 60;
    auto figure = LoadModelFile({"models/figure.glb", WalkingFigure().Glb()});
    SceneObject& object = engine.CreateObject("Tree");
    MeshDrawer& drawer = object.Attach<MeshDrawer>();
    drawer.mesh = MeshChoice("models/figure.glb", figure);
    drawer.farMesh = "box";
    drawer.farShare = 0.05f;
    RenderList list;
    // The share is the model's radius over half the view's height at its distance.
    float switchDistance = figure->boundsRadius / (0.05f * std::tan(30 * kDegToRad));
    // At 0.9 of the switch distance the share is 0.05 / 0.9 = 0.056, above the limit, so all parts
    // show; at 1.1 it is 0.045 and the far form takes over. The last row, at 0.017, still expects
    // the full model.
    const struct {
        const char* farMesh;
        float distance;
        size_t items;
        bool far;
    } cases[] = {
        {"box", switchDistance * 0.9f, figure->parts.size(), false},
        {"box", switchDistance * 1.1f, 1, true},
        {"none", switchDistance * 1.1f, 0, true},
        {"", switchDistance * 3, figure->parts.size(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.farMesh) + " at " + std::to_string(c.distance));
        drawer.farMesh = c.farMesh;
        // Puts the centre of the bounding sphere, not the object's origin, at the wanted distance,
        // since the share is measured from there.
        object.transform().SetPosition(Vec3{0, 0, c.distance} - figure->boundsCentre);
        list.Collect(engine, 1);
        ASSERT_EQ(list.items().size(), c.items);
        // With no items there is nothing to look at, so the far column goes unread for the "none"
        // row.
        if (c.items > 0) {
            EXPECT_EQ(list.items()[0].mesh == static_cast<uint32_t>(PrimitiveMesh::Box), c.far);
        }
    }
}

}  // namespace
