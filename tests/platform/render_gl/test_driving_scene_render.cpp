// Level 1 of the driving scene on the real data, drawn by the real renderer while the autopilot
// drives: the chase camera keeps the van in the picture. Needs a display or SDL's offscreen
// driver; skipped without either.
#include "../../support/GameFixture.h"

#include "RenderedFrame.h"
#include "app/Autopilot.h"
#include "flow/LevelsGUI.h"
#include "platform/render/gl/Window.h"

namespace {

struct DrivingSceneRender : GameFixture {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        window = OpenTestWindow(640, 400);
        if (!window) GTEST_SKIP() << "no display";
        renderer = std::make_unique<Renderer>(game.engine(), *window);
        LevelsGUI::levelNumber = 1;
        ASSERT_TRUE(game.LoadScene("1"));
    }
    void TearDown() override { renderer.reset(); }

    // Van-coloured pixels near where the van's centre lands on screen.
    int VanPixelsAround(const RenderedFrame& frame, Vec3 van) {
        Vec3 ndc = frame.viewProjection().TransformPoint(van);
        int cx = static_cast<int>((ndc.x + 1) / 2 * static_cast<float>(frame.width()));
        int cy = static_cast<int>((1 - ndc.y) / 2 * static_cast<float>(frame.height()));
        int count = 0;
        for (int y = std::max(0, cy - 60); y < std::min(frame.height(), cy + 60); ++y)
            for (int x = std::max(0, cx - 60); x < std::min(frame.width(), cx + 60); ++x) {
                Rgb c = frame.At(x, y);
                count += c.r > 120 && c.g > 80 && c.b < c.g / 2 && c.r > c.g;  // the van's yellow, lit or shaded
            }
        return count;
    }
};

TEST_F(DrivingSceneRender, TheChaseCameraKeepsTheVanInThePicture) {
    Autopilot autopilot(game.engine(), game.input(), [](const std::string&) {});
    SceneObject* van = Find("Van");
    ASSERT_NE(van, nullptr);
    RenderedFrame start = RenderedFrame::Capture(game.engine(), *renderer, "level1_start.png");
    ASSERT_FALSE(start.empty());
    EXPECT_GT(VanPixelsAround(start, van->transform().position() + Vec3{0, 0.4f, 0}), 30) << "at the start point";

    Frames(60 * 4);
    RenderedFrame driving = RenderedFrame::Capture(game.engine(), *renderer, "level1_driving.png");
    EXPECT_GT(VanPixelsAround(driving, van->transform().position() + Vec3{0, 0.4f, 0}), 30) << "after four seconds";
}

}  // namespace
