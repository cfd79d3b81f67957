// Each of the renderer's shader variants draws a small scene that is compared with a stored
// picture (tests/platform/render_gl/pictures): the shadowed scene by day, the plain scene at night
// with a glowing box and a pool of light, and the minimap (its picture of the town, a line and a
// marker). A picture matches when at most 0.5 % of its pixels differ by more than 16 levels in any
// channel and the mean difference is under 2 levels: room for another driver's rounding, none for
// a lost shadow, light or colour. SR_UPDATE_PICTURES=1 writes the pictures instead (look at them
// before committing).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/MapMarker.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/gl/Renderer.h"
#include "RenderedFrame.h"
#include "platform/render/gl/Window.h"

namespace {

constexpr int kWidth = 160, kHeight = 100;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> pixels{nullptr, &std::free};
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    p.pixels.reset(stbi_load(path.c_str(), &p.width, &p.height, &channels, 3));
    return p;
}

class ShaderPictures : public ::testing::TestWithParam<GlProfile> {
protected:
    void SetUp() override {
        window = OpenTestWindow(kWidth, kHeight, GetParam());
        if (!window) GTEST_SKIP() << "no display with this OpenGL profile";
        renderer = std::make_unique<Renderer>(engine, *window);
        SceneObject& eye = engine.CreateObject("Eye");
        eye.transform().SetPosition({0, 6, -8});
        eye.transform().SetEulerAngles({30, 0, 0});
        eye.Attach<Camera>();
        Block("Ground", {0, -1, 6}, {30, 1, 30}, {0.55f, 0.55f, 0.5f, 1});
        Block("House", {-3, 0, 6}, {3, 4, 3}, {0.8f, 0.35f, 0.3f, 1});
        Block("Shed", {3, 0, 4}, {2, 2, 2}, {0.3f, 0.45f, 0.8f, 1});
        sun = &engine.CreateObject("Sun");
        sun->Attach<Light>();
    }
    void TearDown() override { renderer.reset(); }

    SceneObject& Block(const char* name, Vec3 base, Vec3 size, Color color) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(base + Vec3{0, size.y / 2, 0});
        o.transform().SetLocalScale(size);
        o.Attach<MeshDrawer>().material().color = color;
        return o;
    }

    // Draws a frame and compares it with the stored picture `name`.
    void ExpectPicture(const std::string& name) {
        const std::string stored = SR_SOURCE_DIR "/tests/platform/render_gl/pictures/" + name;
        const std::string drawn =
            (std::filesystem::path(::testing::TempDir()) / ("sr_picture_" + std::to_string(getpid()) + ".png")).string();
        const bool update = std::getenv("SR_UPDATE_PICTURES") != nullptr;
        renderer->RequestScreenshot(update ? stored : drawn);
        engine.RunFrame(1.0f / 60);
        if (update) GTEST_SKIP() << "wrote " << stored;
        Picture want = Load(stored), got = Load(drawn);
        std::filesystem::remove(drawn);
        ASSERT_TRUE(want.pixels) << "no stored picture " << stored;
        ASSERT_TRUE(got.pixels);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        size_t count = static_cast<size_t>(want.width) * want.height * 3, far = 0;
        double total = 0;
        for (size_t i = 0; i < count; i += 3) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c) {
                int d = std::abs(static_cast<int>(got.pixels.get()[i + c]) - static_cast<int>(want.pixels.get()[i + c]));
                total += d;
                worst = std::max(worst, d);
            }
            if (worst > 16) ++far;
        }
        EXPECT_LE(static_cast<double>(far) / static_cast<double>(count / 3), 0.005) << name << ": pixels far off";
        EXPECT_LT(total / static_cast<double>(count), 2.0) << name << ": mean difference";
    }

    std::unique_ptr<Window> window;  // outlives the engine's hooks
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    SceneObject* sun = nullptr;
};

TEST_P(ShaderPictures, ShadowedByDay) {
    sun->transform().SetEulerAngles({45, 60, 0});
    ExpectPicture("day_shadowed.png");
}

TEST_P(ShaderPictures, PlainAtNightWithAGlowAndAPoolOfLight) {
    sun->transform().SetEulerAngles({-30, 0, 0});
    Material& glass = Block("Glass", {3, 2, 4}, {1.5f, 0.4f, 1.5f}, {0.9f, 0.8f, 0.5f, 1}).FindComponent<MeshDrawer>()->material();
    glass.emission = {1, 0.85f, 0.5f, 1};
    glass.EnableKeyword("_EMISSION");
    SceneObject& lamp = engine.CreateObject("LampPool");
    lamp.transform().SetPosition({0, 0, 3});
    LightPool& pool = lamp.Attach<LightPool>();
    pool.color = {1, 0.85f, 0.6f, 1};
    pool.intensity = 0.6f;
    pool.width = pool.length = 8;
    ExpectPicture("night_plain_pool.png");
}

TEST_P(ShaderPictures, TheMinimapsPictureLineAndMarkers) {
    sun->transform().SetEulerAngles({45, 60, 0});
    Block("Car", {0, 0, 0}, {2, 1.5f, 4}, {0.9f, 0.9f, 0.2f, 1}).Attach<MapMarker>();
    std::vector<Vec3> route{{-10, 0, -2}, {0, 0, 8}, {10, 0, 8}};
    renderer->SetMapLine(route, {0.2f, 0.9f, 0.3f, 0.9f}, 1.5f);
    renderer->SetUiDrawer([&] { renderer->DrawMap({100, 10, 50, 50}, {0, 0, 4}, 30); });
    ExpectPicture("minimap.png");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShaderPictures, ::testing::Values(GlProfile::Es30, GlProfile::Core33),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

}  // namespace
