// The real renderer in a window, on OpenGL ES 3.0 and on OpenGL 3.3 core. Runs on a display or,
// without one, on SDL's offscreen driver where Mesa offers it; skipped when neither works.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../render/GltfFixture.h"
#include "AllocationCounter.h"
#include "RenderedFrame.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/MapMarker.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

namespace {

bool Near(Rgb got, Color want, int tolerance = 3) {
    auto close = [&](int channel, float value) { return std::abs(channel - static_cast<int>(value * 255 + 0.5f)) <= tolerance; };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class GlRender : public ::testing::TestWithParam<GlProfile> {
protected:
    void SetUp() override {
        window = OpenTestWindow(320, 200, GetParam());
        if (!window) GTEST_SKIP() << "no display with this OpenGL profile";
        renderer = std::make_unique<Renderer>(engine, *window);
        SceneObject& eye = engine.CreateObject("Eye");
        eye.Attach<Camera>();
    }
    void TearDown() override { renderer.reset(); }

    MeshDrawer& Box(const char* name, Vec3 position, Vec3 scale, Color color) {
        SceneObject& object = engine.CreateObject(name);
        object.transform().SetPosition(position);
        object.transform().SetLocalScale(scale);
        auto& mesh = object.Attach<MeshDrawer>();
        mesh.material().color = color;
        return mesh;
    }

    std::unique_ptr<Window> window;  // outlives the engine's hooks
    Engine engine;
    std::unique_ptr<Renderer> renderer;
};

TEST_P(GlRender, DrawsLitObjectsWhereTheCameraSeesThemOverTheSky) {
    Box("Red", {0, 0, 6}, {2, 2, 0.2f}, {0.9f, 0.1f, 0.1f, 1});
    Box("Green", {3.5f, 0, 8}, {1, 1, 1}, {0.1f, 0.9f, 0.1f, 1});
    Box("Blue", {0, 2.2f, 8}, {1, 1, 1}, {0.1f, 0.1f, 0.9f, 1});
    Box("Behind", {0, 0, -5}, {3, 3, 3}, {1, 1, 1, 1});
    RenderedFrame frame = RenderedFrame::Capture(engine, *renderer, "primitives.png");
    ASSERT_FALSE(frame.empty());
    ASSERT_EQ(frame.width(), window->width());

    EXPECT_TRUE(Near(frame.At(0, 0), Renderer::kSkyColor)) << Describe(frame.At(0, 0));
    EXPECT_TRUE(Near(frame.At(frame.width() - 1, frame.height() - 1), Renderer::kSkyColor));
    Rgb red = frame.AtWorld({0, 0, 5.9f}), green = frame.AtWorld({3.5f, 0, 7.5f}), blue = frame.AtWorld({0, 2.2f, 7.5f});
    EXPECT_TRUE(red.r > 120 && red.g < 60 && red.b < 60) << Describe(red);
    EXPECT_TRUE(green.g > 120 && green.r < 60 && green.b < 60) << "right of centre: " << Describe(green);
    EXPECT_TRUE(blue.b > 120 && blue.r < 60 && blue.g < 60) << "above the centre: " << Describe(blue);
    // Faces turned to the sun are brighter than faces turned away from it.
    // The default sun stands high in front: the top of a cube is brighter than its face toward us.
    Box("Cube", {-2.5f, -2, 7}, {1.5f, 1.5f, 1.5f}, {0.6f, 0.6f, 0.6f, 1});
    RenderedFrame lit = RenderedFrame::Capture(engine, *renderer);
    Rgb top = lit.AtWorld({-2.5f, -1.25f, 7}), front = lit.AtWorld({-2.5f, -2, 6.25f});
    EXPECT_GT(top.r, front.r + 10) << "top " << Describe(top) << ", front " << Describe(front);
}

TEST_P(GlRender, AModelShowsItsOwnColoursAndThePaintWhereMaskedAllInOneCallPerMesh) {
    auto square = LoadModelFile({"models/square.glb", HalfPaintedSquare().Glb()});
    auto paint = std::make_shared<Material>();
    paint->color = {0.9f, 0.1f, 0.1f, 1};
    paint->emission = {0, 0, 0.8f, 1};
    paint->EnableKeyword("_EMISSION");
    for (float x : {0.0f, 3.0f}) {
        SceneObject& object = engine.CreateObject("Square");
        object.transform().SetPosition({x, 0, 6});
        auto& drawer = object.Attach<MeshDrawer>();
        drawer.mesh = MeshChoice("models/square.glb", square);
        drawer.baseMaterial = paint;
    }
    RenderedFrame frame = RenderedFrame::Capture(engine, *renderer, "model.png");
    ASSERT_FALSE(frame.empty());
    // The painted half, at glTF +X, shows on the left in red with the blue glow; the green half,
    // at glTF -X, on the right in its own colour without glow.
    Rgb painted = frame.AtWorld({-0.5f, 0, 6}), own = frame.AtWorld({0.5f, 0, 6});
    EXPECT_TRUE(painted.r > 120 && painted.g < 60 && painted.b > 150) << Describe(painted);
    EXPECT_TRUE(own.g > 120 && own.r < 60 && own.b < 60) << Describe(own);
    EXPECT_EQ(renderer->lastDrawCalls(), 2) << "two squares: one call for the view, one for the shadows";
    // Uploaded, the model's own vertices are let go, and it is still drawn from the GPU's copy.
    EXPECT_TRUE(square->parts[0].vertices.empty() && square->parts[0].indices.empty());
    RenderedFrame again = RenderedFrame::Capture(engine, *renderer);
    EXPECT_EQ(again.AtWorld({-0.5f, 0, 6}).r, painted.r);
}

TEST_P(GlRender, WithoutACameraTheFrameIsSky) {
    engine.activeScene().roots()[0]->FindComponent<Camera>()->SetEnabled(false);
    Box("Red", {0, 0, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
    RenderedFrame frame = RenderedFrame::Capture(engine, *renderer);
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(Near(frame.At(frame.width() / 2, frame.height() / 2), Renderer::kSkyColor));
}

TEST_P(GlRender, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 20; ++i) Box("Box", {static_cast<float>(i % 5), 0, 5.0f + i}, {1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    // Mesa's software driver allocates a few objects of its own whenever it draws into the shadow
    // map, and when a shader is first drawn with; ours are the same with shadows on or off, so the
    // count is taken without them, after a first frame.
    renderer->castShadows = false;
    engine.RunFrame(1.0f / 60);
    AllocationCounter allocations;
    for (int i = 0; i < 3; ++i) {
        renderer->OnRender();
        renderer->OnGuiEnd();
    }
    EXPECT_EQ(allocations.count(), 0);
}

TEST_P(GlRender, TheSunCastsShadowsAndDrawsEachMeshKindInOneCall) {
    for (int i = 0; i < 30; ++i) Box("Box", {static_cast<float>(i % 6) * 2 - 5, -1, 8.0f + static_cast<float>(i / 6) * 2}, {1, 1, 1}, {0.6f, 0.6f, 0.6f, 1});
    Box("Floor", {0, -1.6f, 10}, {40, 0.2f, 40}, {0.8f, 0.8f, 0.8f, 1});
    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({60, 90, 0});  // high in the west: shadows fall east of each box
    sun.Attach<Light>();
    RenderedFrame lit = RenderedFrame::Capture(engine, *renderer);
    // 31 boxes: one call for the view and one for the shadow map.
    EXPECT_EQ(renderer->lastDrawCalls(), 2);
    Rgb shaded = lit.AtWorld({-4.2f, -1.49f, 8}), open = lit.AtWorld({-6.5f, -1.49f, 8});
    EXPECT_LT(shaded.r + 20, open.r) << "behind a box " << Describe(shaded) << ", beside it " << Describe(open);
    renderer->castShadows = false;
    RenderedFrame flat = RenderedFrame::Capture(engine, *renderer);
    EXPECT_EQ(renderer->lastDrawCalls(), 1);
    EXPECT_GT(flat.AtWorld({-4.2f, -1.49f, 8}).r, shaded.r + 20);
}

TEST_P(GlRender, TheSceneryShadowsAreKeptUntilTheSunTheSceneryOrTheCameraMovesWhileWhatMovesCastsEachFrame) {
    Box("Floor", {0, -1.6f, 10}, {40, 0.2f, 40}, {0.8f, 0.8f, 0.8f, 1});
    MeshDrawer& house = Box("House", {-5, 0, 8}, {1, 3, 1}, {0.6f, 0.6f, 0.6f, 1});
    MeshDrawer& car = Box("Car", {2, -0.5f, 8}, {1, 2, 1}, {0.6f, 0.6f, 0.6f, 1});
    car.sceneObject().Attach<MapMarker>();
    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({60, 90, 0});  // high in the west: shadows fall east of each box
    sun.Attach<Light>();
    Transform& eye = engine.activeScene().roots()[0]->transform();
    eye.SetPosition({0, 5, 0});
    eye.SetEulerAngles({35, 0, 0});
    auto shaded = [](const RenderedFrame& frame, Vec3 ground) {
        return frame.AtWorld(ground).r + 20 < frame.AtWorld(ground + Vec3{-3, 0, 0}).r;  // darker than west of the box
    };
    RenderedFrame first = RenderedFrame::Capture(engine, *renderer, "shadow_cache_first.png");
    EXPECT_EQ(renderer->shadowCacheDrawings(), 1);
    EXPECT_EQ(renderer->lastDrawCalls(), 3) << "the view, the scenery's shadows, the car's";
    EXPECT_TRUE(shaded(first, {-3.6f, -1.49f, 8}));
    EXPECT_TRUE(shaded(first, {3.1f, -1.49f, 8}));

    // The car drives on and the camera steps back: the scenery's map is kept, the car's shadow follows.
    car.sceneObject().transform().SetPosition({2, -0.5f, 11});
    eye.SetPosition({0, 5, -2});
    RenderedFrame kept = RenderedFrame::Capture(engine, *renderer, "shadow_cache_kept.png");
    EXPECT_EQ(renderer->shadowCacheDrawings(), 1);
    EXPECT_EQ(renderer->lastDrawCalls(), 2);
    EXPECT_TRUE(shaded(kept, {-3.6f, -1.49f, 8}));
    EXPECT_TRUE(shaded(kept, {3.1f, -1.49f, 11}));
    EXPECT_FALSE(shaded(kept, {3.1f, -1.49f, 8}));

    // Drawn again when the sun turns far enough, when a piece of scenery moves or when the camera
    // leaves the cached area; not for a turn of the sun below the step.
    sun.transform().SetEulerAngles({60 + Renderer::kShadowCacheSunStep * 0.5f, 90, 0});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->shadowCacheDrawings(), 1);
    sun.transform().SetEulerAngles({60 + Renderer::kShadowCacheSunStep * 1.5f, 90, 0});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->shadowCacheDrawings(), 2);
    house.sceneObject().transform().SetPosition({-5, 0, 10});
    RenderedFrame moved = RenderedFrame::Capture(engine, *renderer);
    EXPECT_EQ(renderer->shadowCacheDrawings(), 3);
    EXPECT_TRUE(shaded(moved, {-3.6f, -1.49f, 10}));
    EXPECT_FALSE(shaded(moved, {-3.6f, -1.49f, 8}));
    eye.SetPosition({0, 5, Renderer::kShadowCacheReach});
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->shadowCacheDrawings(), 4);
    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->shadowCacheDrawings(), 4);
}

TEST_P(GlRender, ALightPoolBrightensTheGroundUnderItOnlyWhileItsObjectIsActive) {
    Box("Floor", {0, -1.6f, 10}, {40, 0.2f, 40}, {0.6f, 0.6f, 0.6f, 1});
    SceneObject& sun = engine.CreateObject("Sun");
    sun.transform().SetEulerAngles({-30, 0, 0});  // night
    sun.Attach<Light>();
    SceneObject& lamp = engine.CreateObject("LampLight");
    lamp.transform().SetPosition({0, -1.5f, 10});
    LightPool& pool = lamp.Attach<LightPool>();
    pool.color = {1, 0.8f, 0.5f, 1};
    pool.width = pool.length = 4;
    RenderedFrame lit = RenderedFrame::Capture(engine, *renderer);
    Rgb under = lit.AtWorld({0, -1.5f, 10}), beside = lit.AtWorld({3, -1.5f, 10});
    EXPECT_GT(under.r, beside.r + 100) << "under the pool " << Describe(under) << ", beside it " << Describe(beside);
    EXPECT_GT(under.r, under.b) << "the pool's warm colour";
    lamp.SetActive(false);
    RenderedFrame off = RenderedFrame::Capture(engine, *renderer);
    EXPECT_LE(off.AtWorld({0, -1.5f, 10}).r, beside.r + 2);
}

TEST_P(GlRender, AtALowerRenderScaleTheSceneStillFillsTheWindow) {
    const Color grey{0.6f, 0.6f, 0.6f, 1};
    Box("Box", {0, 0, 5}, {1, 1, 1}, grey);
    RenderedFrame full = RenderedFrame::Capture(engine, *renderer);
    renderer->renderScale = 0.5f;
    RenderedFrame half = RenderedFrame::Capture(engine, *renderer, "gl_half_scale.png");
    ASSERT_EQ(half.width(), full.width());
    for (Vec3 p : {Vec3{0, 0, 4.5f}, Vec3{0.3f, 0.3f, 4.5f}}) {
        Rgb a = full.AtWorld(p), b = half.AtWorld(p);
        EXPECT_NEAR(a.r, b.r, 6) << Describe(a) << " " << Describe(b);
        EXPECT_NEAR(a.b, b.b, 6) << Describe(a) << " " << Describe(b);
    }
    EXPECT_TRUE(Near(half.At(5, 5), Renderer::kSkyColor));
}

TEST_P(GlRender, TheMinimapLeavesOutAMarkersCockpitAndWhatIsUnderAPixelSeenFromAbove) {
    MeshDrawer& body = Box("Van", {0, 0, 20}, {2, 1.5f, 4}, {0.9f, 0.8f, 0.1f, 1});
    body.sceneObject().Attach<MapMarker>();
    auto part = [&](const char* name, const char* mesh, float scale) -> SceneObject& {
        SceneObject& object = engine.CreateObject(name, &body.sceneObject().transform());
        object.transform().SetLocalScale({scale, scale, scale});
        object.Attach<MeshDrawer>().mesh = mesh;
        return object;
    };
    part("Wheel", "sphere", 0.1f);  // a sixth of a metre round; the map shows 0.6 m a pixel
    SceneObject& cockpit = part("Cockpit", "cylinder", 0.3f);
    engine.activeScene().roots()[0]->FindComponent<Camera>()->interior = &cockpit;
    // A walker beside it, 4 m tall but 0.6 m across from above: a model 2 m square standing upright.
    SceneObject& walker = engine.CreateObject("Walker");
    walker.transform().SetPosition({4, 0, 20});
    walker.transform().SetLocalScale({0.3f, 2, 0.3f});
    walker.Attach<MapMarker>();
    walker.Attach<MeshDrawer>().mesh = MeshChoice("models/square.glb", LoadModelFile({"models/square.glb", HalfPaintedSquare().Glb()}));
    auto drawCalls = [&] {
        engine.RunFrame(1.0f / 60);
        engine.RunFrame(1.0f / 60);  // the map's picture of the town is drawn in the first
        return renderer->lastDrawCalls();
    };
    int withoutMap = drawCalls();
    renderer->SetUiDrawer([&] { renderer->DrawMap({10, 10, 50, 50}, {0, 0, 20}, 30); });
    EXPECT_EQ(drawCalls() - withoutMap, 1) << "the van's body only";
}

TEST(WindowOpen, SdlsOffscreenDriverCountsAsNoDisplayForThePlayer) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    LogCapture log;
    EXPECT_EQ(Window::Open(), nullptr);
    EXPECT_TRUE(log.Contains("no display", LogLevel::Warning));
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
}

INSTANTIATE_TEST_SUITE_P(Profiles, GlRender, ::testing::Values(GlProfile::Es30, GlProfile::Core33),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

}  // namespace
