// The game's immediate-mode GUI: styled boxes and buttons drawn under the GUI matrix and recorded,
// a button active while its finger is down and clicked when that finger lifts over it; styles and
// rectangles read from scene data; text laid out from the TrueType atlas.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiScene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/ScreenGui.h"
#include "platform/ui/TextureFile.h"

namespace {

// Asks for one box and one styled button in every GUI pass, in units of a 1280 x 800 layout that
// the matrix doubles on this 2560 x 1600 screen.
class Menu : public Component {
public:
    GuiStyle style;
    int clicks = 0;
    void OnGuiPass() override {
        ImmediateGui& gui = *engine().service<ImmediateGui>();
        gui.SetMatrix(GuiMatrix::ReferenceToScreen(2560, 1600));
        gui.Box({0, 0, 100, 50}, "Level 2");
        // Button reports true only in the pass where the click lands, so the counter goes up once
        // per click even though this runs every frame.
        if (gui.Button({100, 100, 200, 100}, "Play", &style)) ++clicks;
    }
};

// Member order matters: the scene comes first because the GUI and the menu object are both built
// from its engine. The constructor body then fills the style and copies it into the menu. The copy
// shares the textures through their shared pointers, which is why the tests can compare a drawn
// texture with this fixture's own style by address.
struct ScreenGuiTest : ::testing::Test {
    ScreenGuiTest() {
        style.normal.background = std::make_shared<Texture>(Texture{"textures/up.png", 8, 8, {}});
        style.active.background = std::make_shared<Texture>(Texture{"textures/down.png", 8, 8, {}});
        style.active.textColor = {1, 0, 0, 1};
        style.fontSize = 30;
        menu.style = style;
    }
    // Returns the nth draw of a kind, counting from zero in draw order. The count goes down only
    // on draws of that kind, because the && stops before nth-- for others. With too few draws it
    // records a failure and returns a static empty draw, so the caller still holds a valid
    // reference.
    const UiDraw& Find(UiDraw::Kind kind, int nth = 0) {
        for (const UiDraw& d : gui.drawList().draws())
            if (d.kind == kind && nth-- == 0) return d;
        static const UiDraw none;
        ADD_FAILURE() << "not drawn";
        return none;
    }

    UiScene s{2560, 1600};
    ScreenGui gui{s.engine};
    GuiStyle style;
    Menu& menu = s.engine.CreateObject("Menu").Attach<Menu>();
};

TEST_F(ScreenGuiTest, DrawsUnderTheMatrixInTheDefaultLookOrTheStyle) {
    s.Frame();
    const UiDraw& box = Find(UiDraw::Kind::Quad, 0);
    EXPECT_EQ(box.rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(box.color, ScreenGui::kDefaultBox);
    // Quads and texts are numbered separately: quad 0 is the box and quad 1 the button's
    // background, while text 0 is "Level 2" and text 1 is "Play".
    const UiDraw& button = Find(UiDraw::Kind::Quad, 1);
    EXPECT_EQ(button.rect, (Rect{200, 200, 400, 200}));
    EXPECT_EQ(button.texture, style.normal.background.get());
    const UiDraw& label = Find(UiDraw::Kind::Text, 1);
    EXPECT_EQ(gui.drawList().TextOf(label), "Play");
    EXPECT_FLOAT_EQ(label.fontSize, 60);  // 30 layout units at twice the reference size
}

TEST_F(ScreenGuiTest, AButtonIsActiveUnderItsFingerAndClicksWhenTheFingerLiftsOverIt) {
    // The button's layout rectangle {100, 100, 200, 100} covers {200, 200, 400, 200} on the
    // screen, so both (300, 300) and the lift at (310, 310) are inside it.
    s.Touch(0, 300, 300, TouchPhase::Down);
    s.Frame();
    EXPECT_EQ(Find(UiDraw::Kind::Quad, 1).texture, style.active.background.get());
    EXPECT_EQ(Find(UiDraw::Kind::Text, 1).color, (Color{1, 0, 0, 1}));
    s.Touch(0, 310, 310, TouchPhase::Up);
    s.Frame();
    EXPECT_EQ(menu.clicks, 1);
    s.Frame();
    EXPECT_EQ(menu.clicks, 1);  // one lift, one click
    s.Touch(0, 300, 300, TouchPhase::Down);
    s.Frame();
    s.Touch(0, 1500, 1500, TouchPhase::Up);  // lifted elsewhere
    s.Frame();
    s.Touch(0, 1500, 1500, TouchPhase::Down);  // pressed elsewhere, lifted over it
    s.Frame();
    s.Touch(0, 300, 300, TouchPhase::Up);
    s.Frame();
    EXPECT_EQ(menu.clicks, 1);
}

// Draws a scaled layout with one button, as a menu of the reference size would.
class ScaledMenu : public Component {
public:
    int clicks = 0;
    Texture picture{"textures/ad_background.png", 8, 8, {}};
    void OnGuiPass() override {
        ImmediateGui& gui = *engine().service<ImmediateGui>();
        // Each axis has its own scale here: 640 / 1280 = 0.5 across and 1600 / 800 = 2 down. The
        // box at {100, 100, 200, 50} therefore lands at {50, 200, 100, 100}.
        gui.SetMatrix(GuiMatrix::ReferenceToScreen(640, 1600));
        gui.Box({100, 100, 200, 50}, "Level 2");
        if (gui.Button({100, 200, 200, 50}, "Play")) ++clicks;
        gui.DrawTexture({0, 0, 1280, 800}, &picture);
        gui.DrawTexture({0, 0, 10, 10}, nullptr);
    }
};

// Draws in screen pixels after the menu, so it sets the identity matrix first.
class Plain : public Component {
public:
    void OnGuiPass() override {
        ImmediateGui& gui = *engine().service<ImmediateGui>();
        EXPECT_EQ(gui.matrix(), GuiMatrix::ReferenceToScreen(640, 1600));  // carried over from the menu
        gui.SetMatrix(GuiMatrix{});
        gui.Label({10, 20, 30, 40}, "plain");
    }
};

TEST(ScreenGuiRecord, RecordsScreenRectanglesUnderTheMatrixAndLandsAClickInTheNextPassOnly) {
    UiScene s{640, 1600};
    Engine& engine = s.engine;
    ScreenGui gui(engine);
    SceneObject& object = engine.CreateObject("Menu");
    ScaledMenu& menu = object.Attach<ScaledMenu>();
    // Created after the menu because its pass expects to find the matrix the menu left behind.
    engine.CreateObject("Plain").Attach<Plain>();
    engine.RunFrame(1 / 60.0f);

    using Kind = ScreenGui::Kind;
    // The four are the box, the button, the picture and the plain label; the null texture adds
    // nothing.
    ASSERT_EQ(gui.draws().size(), 4u);  // no texture, no draw
    EXPECT_EQ(gui.draws()[0].kind, Kind::Box);
    EXPECT_EQ(gui.draws()[0].rect, (Rect{50, 200, 100, 100}));
    EXPECT_EQ(gui.draws()[1].text, "Play");
    EXPECT_EQ(gui.DrawsOf(Kind::Texture)[0].rect, (Rect{0, 0, 640, 1600}));
    EXPECT_EQ(gui.DrawsOf(Kind::Label)[0].rect, (Rect{10, 20, 30, 40}));

    // "Play" at {100, 200, 200, 50} becomes {50, 400, 100, 100}, so the touch is 10 pixels in from
    // its left and top edges.
    s.Touch(0, 60, 410, TouchPhase::Down);  // inside "Play" on the screen
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(menu.clicks, 0);
    s.Touch(0, 60, 410, TouchPhase::Up);
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(menu.clicks, 1);
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(menu.clicks, 1);
}

TEST(ScreenGuiRecord, EveryPassStartsFromTheIdentityMatrix) {
    Engine engine;
    ScreenGui gui(engine);
    // Set outside any pass and with no component to draw, so only the start of the next pass can
    // bring the identity back.
    gui.SetMatrix(GuiMatrix::ReferenceToScreen(640, 400));
    engine.RunFrame(1 / 60.0f);
    EXPECT_EQ(gui.matrix(), GuiMatrix{});
}


TEST(GuiStyleData, StylesAndRectanglesAreReadFromSceneDataAndBadOnesNamed) {
    auto files = std::make_shared<DesktopDataFiles>(SR_SOURCE_DIR "/data");
    Assets assets(files);
    // The style names its background by path, so the texture loader has to be registered before
    // the style is read.
    assets.RegisterKind<Texture>(LoadTextureFile);
    ComponentRegistry registry;
    LoadContext ctx{"menu.scene.json", "/style", assets, registry, nullptr, {}};
    GuiStyle style;
    ReadValue(nlohmann::json::parse(R"({"normal": {"background": "textures/control_button.png"},
        "active": {"textColor": [1, 0, 0, 1]}, "fontSize": 28, "alignment": "left"})"), style, ctx);
    ASSERT_TRUE(style.normal.background);
    EXPECT_EQ(style.normal.background->width, 128);
    EXPECT_EQ(style.active.textColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(style.fontSize, 28);
    EXPECT_EQ(style.alignment, TextAlign::Left);
    Rect rect;
    ReadValue(nlohmann::json::parse("[540, 300, 200, 100]"), rect, ctx);
    EXPECT_EQ(rect, (Rect{540, 300, 200, 100}));
    // In turn: an unknown key, a negative font size, an unknown alignment, too few numbers, a
    // negative width and a value that is not a number. Arrays are read as rectangles and objects
    // as styles.
    for (const char* bad : {R"({"normal": {"colour": 1}})", R"({"fontSize": -1})", R"({"alignment": "up"})", "[1, 2]",
                            "[0, 0, -5, 5]", R"(["a", 0, 1, 1])"}) {
        EXPECT_THROW(
            {
                GuiStyle s2;
                Rect r2;
                auto j = nlohmann::json::parse(bad);
                if (j.is_array()) ReadValue(j, r2, ctx);
                else ReadValue(j, s2, ctx);
            },
            DataError)
            << bad;
    }
}

TEST(FontAtlasTest, MeasuresAndLaysOutTextAlignedInItsRectangle) {
    DesktopDataFiles files(SR_SOURCE_DIR "/data");
    FontAtlas font = FontAtlas::Load(files.Read("fonts/DejaVuSans-Bold.ttf"));
    float width = font.Measure("SPEED 42", 40);
    EXPECT_GT(width, 100);
    EXPECT_FLOAT_EQ(font.Measure("SPEED 42", 80), 2 * width);
    EXPECT_GT(font.Measure("é", 40), 0);  // Latin-1 from UTF-8
    EXPECT_FLOAT_EQ(font.Measure("\xff\xfe", 40), font.Measure("??", 40));  // broken UTF-8 shows as '?'
    // Each pair holds an alignment and the x where the text should begin in a rectangle 500 wide
    // starting at 10: at the edge, after half of the unused width, or after all of it.
    for (auto [align, left] : {std::pair{TextAlign::Left, 10.0f}, {TextAlign::Centre, 10 + (500 - width) / 2},
                               {TextAlign::Right, 10 + 500 - width}}) {
        // Negative means no glyph seen yet. This works because the text is laid out in a rectangle
        // that starts at x = 10.
        float first = -1;
        int glyphs = 0;
        font.Layout("SPEED 42", 40, {10, 20, 500, 100}, align, [&](const FontAtlas::Glyph& g) {
            if (first < 0) first = g.quad.x;
            ++glyphs;
            EXPECT_GT(g.quad.y, 20);
            EXPECT_LT(g.quad.y + g.quad.height, 120);
        });
        EXPECT_GE(glyphs, 7);  // the space may have a blank one
        // The tolerance is there because a glyph's quad need not start exactly at the pen
        // position.
        EXPECT_NEAR(first, left, 4);
    }
    EXPECT_THROW(FontAtlas::Load(DataFile{"fonts/none.ttf", "not a font"}), std::runtime_error);
}

}  // namespace
