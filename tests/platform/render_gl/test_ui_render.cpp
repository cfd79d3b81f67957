// The UI drawn by OpenGL over the scene: retained UI quads with their colour and fill, text from
// the TrueType atlas, the ads overlay last, the minimap with the objects drawn only there, and a
// steady UI frame that allocates nothing. Runs where a window can be opened (see test_gl_render).
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RenderedFrame.h"
#include "platform/data/DataFiles.h"
#include "platform/os/HeadlessOs.h"
#include "platform/render/Camera.h"
#include "platform/render/MapMarker.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

// Joins a window, the engine, the scene renderer and the UI renderer for one OpenGL profile. Tests
// place elements on the canvas, run a frame and read pixels back from a captured picture.
class UiRender : public ::testing::TestWithParam<GlProfile> {
protected:
    // A skip returns from here with the renderers still null and no Canvas attached. TearDown runs
    // even then, and resetting an empty pointer does nothing.
    void SetUp() override {
        window = OpenTestWindow(kWidth, kHeight, GetParam());
        if (!window) GTEST_SKIP() << "no display with this OpenGL profile";
        SimulatedDevice device;
        // The simulated screen has the window's size, so a position in the layout is also a pixel
        // position in the captured frame.
        device.screenWidth = kWidth;
        device.screenHeight = kHeight;
        os = std::make_unique<HeadlessOs>(device);
        engine.SetService<OsServices>(os.get());
        renderer = std::make_unique<Renderer>(engine, *window);
        DesktopDataFiles files(SR_SOURCE_DIR "/data");
        ui = std::make_unique<UiRenderer>(*window, FontAtlas::Load(files.Read("fonts/DejaVuSans-Bold.ttf")));
        // The line handed over by the UI is dropped here. The line on the map is the one a test
        // gives to the renderer with SetMapLine.
        ui->SetMapDrawer([this](const Rect& r, Vec3 c, float m, const MapLine*) { renderer->DrawMap(r, c, m); });
        renderer->SetUiDrawer([this] { ui->Draw(uiSystem.drawList()); });
        canvas.Attach<Canvas>();
    }
    // The UI renderer goes before the renderer, and both go while the window they were built on
    // still exists.
    void TearDown() override {
        ui.reset();
        renderer.reset();
    }
    // Reference units: the 320 x 200 screen is a quarter of 1280 x 800.
    SceneObject& Element(const char* name, Rect r) {
        SceneObject& o = engine.CreateObject(name, &canvas.transform());
        Placement& p = o.Attach<Placement>();
        p.anchor = Anchor::TopLeft;
        p.x = r.x, p.y = r.y, p.width = r.width, p.height = r.height;
        return o;
    }
    // Turns each wanted channel into 0 to 255 with rounding and allows 4 levels either way: 0.5
    // becomes 128, so 124 to 132 pass. Alpha is not compared.
    static bool Near(Rgb got, Color want) {
        auto close = [](int channel, float value) { return std::abs(channel - static_cast<int>(value * 255 + 0.5f)) <= 4; };
        return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
    }

    // Declared first and so destroyed last, because uiSystem holds on to it and canvas is created
    // in it while the fixture is being built.
    Engine engine;
    // The engine is given a bare pointer to this object; the fixture keeps the ownership.
    std::unique_ptr<HeadlessOs> os;
    UiSystem uiSystem{engine};
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    SceneObject& canvas = engine.CreateObject("Canvas");
};

TEST_P(UiRender, QuadsFillsAndTextLandWhereTheLayoutPutsThem) {
    Element("Red", {0, 0, 400, 400}).Attach<Image>().color = {1, 0, 0, 1};
    Image& bar = Element("Bar", {640, 0, 400, 400}).Attach<Image>();
    bar.color = {0, 0, 1, 1};
    // The bar covers x 160 to 260 in pixels, so half of it ends at 210: x = 170 is inside the fill
    // and x = 230 outside.
    bar.fillAmount = 0.5f;  // the left half
    Image& dial = Element("Dial", {0, 400, 400, 400}).Attach<Image>();
    dial.color = {0, 1, 0, 1};
    dial.fillMethod = FillMethod::Radial;
    // The dial covers pixels 0 to 100 across and 100 to 200 down, with its centre at (50, 150).
    // That puts (75, 125) in the filled quarter and (25, 175) in the opposite one.
    dial.fillAmount = 0.25f;  // twelve to three o'clock
    Text& label = Element("Label", {640, 400, 640, 400}).Attach<Text>();
    label.text = "WWWW";
    label.fontSize = 300;
    engine.RunFrame(1.0f / 60);
    RenderedFrame frame = RenderedFrame::Capture(engine, *renderer, "ui_quads.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(Near(frame.At(50, 50), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(frame.At(170, 50), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(frame.At(230, 50), Renderer::kSkyColor));  // beyond the fill
    EXPECT_TRUE(Near(frame.At(75, 125), {0, 1, 0, 1}));          // upper right quarter of the dial
    EXPECT_TRUE(Near(frame.At(25, 175), Renderer::kSkyColor));   // lower left: not filled
    // The loop covers the label's own rectangle. Counting bright pixels avoids depending on where
    // exactly a letter's strokes fall.
    int bright = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 160; x < 320; ++x)
            if (Rgb p = frame.At(x, y); p.r > 240 && p.g > 240 && p.b > 240) ++bright;
    EXPECT_GT(bright, 300);  // the white letters
    EXPECT_TRUE(ui->font().alpha().empty()) << "the atlas's picture is kept only as the texture";
}

TEST_P(UiRender, TheMinimapShowsWhatOnlyItDrawsAndTheMainViewDoesNot) {
    SceneObject& eye = engine.CreateObject("Eye");
    eye.Attach<Camera>();
    // From here the 20 m plate at the origin lies ahead of the camera, so it would show in the
    // main view if mapOnly were ignored.
    eye.transform().SetPosition({0, 2, -10});
    SceneObject& marker = engine.CreateObject("Marker");
    marker.transform().SetLocalScale({20, 1, 20});
    auto& mesh = marker.Attach<MeshDrawer>();
    mesh.material().color = {1, 0, 1, 1};
    mesh.mapOnly = true;
    SceneObject& van = engine.CreateObject("Van");
    van.SetTag("Player");
    // In pixels the map covers x 200 to 320 and y 0 to 120, which puts its centre at (260, 60). At
    // 1.2 pixels a metre the 20 m marker is 24 pixels wide there.
    Element("Map", {800, 0, 480, 480}).Attach<Minimap>().metresAcross = 100;
    engine.RunFrame(1.0f / 60);
    RenderedFrame frame = RenderedFrame::Capture(engine, *renderer, "ui_minimap.png");
    ASSERT_FALSE(frame.empty());
    EXPECT_TRUE(Near(frame.At(260, 60), {1, 0, 1, 1}));  // the map's centre: the marker from above
    // Samples every tenth pixel to the left of the map, which begins at x = 200.
    for (int x = 0; x < 190; x += 10)
        for (int y = 0; y < kHeight; y += 10) ASSERT_FALSE(Near(frame.At(x, y), {1, 0, 1, 1})) << x << "," << y;
}

TEST_P(UiRender, TheMinimapsPictureOfTheTownIsDrawnOnceAndOnlyMarkersAndTheLineMoveOverIt) {
    engine.CreateObject("Eye").Attach<Camera>();
    auto block = [&](const char* name, Vec3 position, Vec3 scale, Color color) -> SceneObject& {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalScale(scale);
        o.Attach<MeshDrawer>().material().color = color;
        return o;
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    block("Ground", {0, -1, 0}, {100, 1, 100}, {0.5f, 0.5f, 0.5f, 1});
    SceneObject& house = block("House", {20, 0, 0}, {8, 4, 8}, red);
    // Serves only to be switched off later, which changes the set of objects in the picture. It
    // stands away from the points that are sampled.
    SceneObject& shed = block("Shed", {-40, 0, -40}, {4, 2, 4}, {0.8f, 0.8f, 0.8f, 1});
    SceneObject& car = block("Car", {-20, 0, 0}, {8, 2, 8}, blue);
    car.Attach<MapMarker>();
    SceneObject& van = engine.CreateObject("Van");
    van.SetTag("Player");
    // 100 m across 120 pixels, centred on the van at (260, 60): 1.2 pixels a metre, +Z up.
    Element("Map", {800, 0, 480, 480}).Attach<Minimap>().metresAcross = 100;
    // The point (-20, 20) gives 260 - 24 = 236 and 60 - 24 = 36. Z is subtracted because pixel
    // rows count downwards.
    auto at = [](float x, float z) { return std::pair{260 + static_cast<int>(x * 1.2f), 60 - static_cast<int>(z * 1.2f)}; };
    auto colourAt = [&](const RenderedFrame& frame, float x, float z) {
        auto [px, py] = at(x, z);
        return frame.At(px, py);
    };
    engine.RunFrame(1.0f / 60);
    RenderedFrame first = RenderedFrame::Capture(engine, *renderer);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(Near(colourAt(first, 20, 0), red));
    EXPECT_TRUE(Near(colourAt(first, -20, 0), blue));

    // The marker is drawn where it is now; the scenery stays as the picture showed it until the
    // set of what it shows changes.
    car.transform().SetPosition({-20, 0, 20});
    // The house makes the same move as the car but has no MapMarker, so the two show the
    // difference between the stored picture and what is drawn over it.
    house.transform().SetPosition({20, 0, 20});
    std::vector<Vec3> route{{-30, 0, -30}, {30, 0, -30}};
    // The line is 6 m wide, about 7 pixels, so the sample at its middle (0, -30) falls well inside
    // it.
    renderer->SetMapLine(route, green, 6);
    RenderedFrame moved = RenderedFrame::Capture(engine, *renderer, "ui_minimap_markers.png");
    EXPECT_TRUE(Near(colourAt(moved, -20, 20), blue));
    EXPECT_FALSE(Near(colourAt(moved, -20, 0), blue));
    EXPECT_TRUE(Near(colourAt(moved, 20, 0), red)) << "the picture is not drawn again for a moved object";
    EXPECT_TRUE(Near(colourAt(moved, 0, -30), green)) << "the map line";

    // Switching the shed off forces a new picture, and only then does the house appear at the
    // place it was moved to earlier.
    shed.SetActive(false);
    RenderedFrame redrawn = RenderedFrame::Capture(engine, *renderer);
    EXPECT_TRUE(Near(colourAt(redrawn, 20, 20), red));
    EXPECT_FALSE(Near(colourAt(redrawn, 20, 0), red));
}

TEST_P(UiRender, ASteadyUiFrameAllocatesNothing) {
    // The last quad starts at 19 x 60 = 1140 and ends at 1190, within the 1280 units of the
    // screen.
    for (int i = 0; i < 20; ++i) Element("Quad", {i * 60.0f, 0, 50, 50}).Attach<Image>();
    Element("Label", {0, 400, 1280, 200}).Attach<Text>().text = "SPEED 42  GEAR 3";
    // These frames let what is allocated on first use be allocated before the counting starts.
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    AllocationCounter allocations;
    // Calls the two UI steps directly, in this order, so that the rest of an engine frame does not
    // enter the count.
    for (int i = 0; i < 3; ++i) {
        uiSystem.OnGuiBegin();
        renderer->OnGuiEnd();
    }
    EXPECT_EQ(allocations.count(), 0);
}

// Runs each test once per profile. The lambda supplies the readable ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Profiles, UiRender, ::testing::Values(GlProfile::Es30, GlProfile::Core33),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

}  // namespace
