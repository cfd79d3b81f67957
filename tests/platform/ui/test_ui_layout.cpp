// Layout of the retained UI: reference units scaled uniformly to the screen, anchors, the safe
// area, nesting, and what the elements draw.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// One layout to check. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The insets are listed as left, top, right, bottom.
struct LayoutCase {
    const char* name;
    int width, height;
    SafeAreaInsets insets;
    Anchor anchor;
    Rect placed;    // reference units
    Rect expected;  // pixels
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The image is there only to make the element draw, so that the drawn rectangle and the one RectOf
// reports can both be checked. Exactly one draw is expected, which makes draw 0 the element.
TEST_P(LayoutTest, PlacesTheElementAtItsAnchorScaledUniformly) {
    const LayoutCase& c = GetParam();
    UiScene s(c.width, c.height);
    s.ui.SetSafeArea(c.insets);
    SceneObject& canvas = s.AddCanvas("Canvas");
    SceneObject& element = s.AddElement(canvas, "E", c.anchor, c.placed);
    element.Attach<Image>();
    s.Frame();
    ASSERT_EQ(s.ui.drawList().draws().size(), 1u);
    Rect r = s.ui.drawList().draws()[0].rect;
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
    EXPECT_EQ(s.ui.RectOf(element), r);
}

// The scale is the smaller of width / 1280 and height / 800. On the 800 x 1280 screen that is
// min(0.625, 1.6) = 0.625, so 200 x 100 becomes 125 x 62.5. Offsets grow rightwards and downwards,
// so elements anchored right or at the bottom use negative ones to move inwards: at scale 2, an
// offset of -40 and a size of 160 give x = 2560 - 80 - 320 = 2160.
INSTANTIATE_TEST_SUITE_P(
    Anchors, LayoutTest,
    ::testing::Values(
        LayoutCase{"ReferenceScreenTopLeft", 1280, 800, {}, Anchor::TopLeft, {10, 20, 100, 50}, {10, 20, 100, 50}},
        LayoutCase{"DoubleSizeBottomRight", 2560, 1600, {}, Anchor::BottomRight, {-40, -40, 160, 160},
                   {2560 - 80 - 320, 1600 - 80 - 320, 320, 320}},
        // A wide phone: the smaller of the two scales (1080 / 800) keeps the wheel round.
        LayoutCase{"WidePhoneWheelStaysRound", 2400, 1080, {}, Anchor::BottomLeft, {40, -40, 200, 200},
                   {54, 1080 - 54 - 270, 270, 270}},
        LayoutCase{"TallScreenCentre", 800, 1280, {}, Anchor::Centre, {0, 0, 200, 100},
                   {400 - 62.5f, 640 - 31.25f, 125, 62.5f}},
        LayoutCase{"TopEdgeCentred", 1280, 800, {}, Anchor::Top, {0, 10, 200, 60}, {540, 10, 200, 60}},
        LayoutCase{"RightEdge", 1280, 800, {}, Anchor::Right, {-10, 0, 100, 100}, {1170, 350, 100, 100}},
        LayoutCase{"FillIgnoresOffsetAndSize", 1280, 800, {}, Anchor::Fill, {5, 5, 10, 10}, {0, 0, 1280, 800}},
        // A notch on the left and rounded corners below: corners move inside the safe area.
        LayoutCase{"SafeAreaTopLeft", 1280, 800, {60, 20, 0, 30}, Anchor::TopLeft, {0, 0, 100, 100},
                   {60, 20, 100, 100}},
        LayoutCase{"SafeAreaBottomRight", 1280, 800, {0, 0, 44, 30}, Anchor::BottomRight, {0, 0, 100, 100},
                   {1280 - 44 - 100, 800 - 30 - 100, 100, 100}},
        LayoutCase{"SafeAreaFill", 1280, 800, {60, 20, 40, 30}, Anchor::Fill, {}, {60, 20, 1180, 750}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sharing the suite name with the parameterised tests is fine, as GoogleTest registers those under
// the prefix "Anchors/".
TEST(LayoutTest, ChildrenAnchorInsideTheirParentAndCanvasesMayIgnoreTheSafeArea) {
    UiScene s(2560, 1600);
    s.ui.SetSafeArea({100, 0, 0, 0});
    SceneObject& canvas = s.AddCanvas("Canvas");
    // With the safe area ignored, the inset of 100 on the left has no effect and the panel is
    // centred on x = 1280, the middle of the full screen.
    canvas.FindComponent<Canvas>()->safeArea = false;
    SceneObject& panel = s.AddElement(canvas, "Panel", Anchor::Centre, {0, 0, 400, 300});
    SceneObject& close = s.AddElement(panel, "Close", Anchor::TopRight, {-10, 10, 50, 50});
    SceneObject& unplaced = s.engine.CreateObject("Unplaced", &panel.transform());
    s.Frame();
    EXPECT_EQ(s.ui.RectOf(panel), (Rect{1280 - 400, 800 - 300, 800, 600}));
    // The panel covers x from 880 to 1680 and y from 500 to 1100. At scale 2 the child sits 20 in
    // from the right and top edges and is 100 wide, which gives x = 1680 - 20 - 100 = 1560 and y =
    // 520.
    EXPECT_EQ(s.ui.RectOf(close), (Rect{1280 + 400 - 20 - 100, 800 - 300 + 20, 100, 100}));
    EXPECT_EQ(s.ui.RectOf(unplaced), s.ui.RectOf(panel));  // no placement: fills its parent
    panel.SetActive(false);
    // An inactive parent takes the rectangle away from its children too, and at once: no frame
    // runs in between. An object with no canvas above it has none either.
    EXPECT_FALSE(s.ui.RectOf(close));
    EXPECT_FALSE(s.ui.RectOf(s.engine.CreateObject("NoCanvas")));
}

// A shown banner is an inset like the safe area, on the side it sits on that costs the least.
struct BannerCase {
    const char* name;
    int width, height;
    SafeAreaInsets insets;
    Rect banner;  // pixels
    Anchor anchor;
    Rect placed;    // reference units
    Rect expected;  // pixels
};

class BannerInsetTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerInsetTest, AnchoredElementsMoveClearOfAShownBanner) {
    const BannerCase& c = GetParam();
    UiScene s(c.width, c.height);
    s.ui.SetSafeArea(c.insets);
    SceneObject& element = s.AddElement(s.AddCanvas("Canvas"), "E", c.anchor, c.placed);
    element.Attach<Image>();
    // A cover counts for the next frame only, so whoever shows a banner has to report it again
    // before each frame.
    s.ui.Cover(c.banner);
    s.Frame();
    ASSERT_EQ(s.ui.drawList().draws().size(), 1u);
    EXPECT_EQ(s.ui.drawList().draws()[0].rect, c.expected);
    EXPECT_EQ(s.ui.RectOf(element), c.expected);
    s.Frame();  // no longer reported: the layout is as without it
    EXPECT_EQ(s.ui.clearArea(), s.ui.safeArea());
}

// The side chosen is the one whose full strip loses the least screen. For {950, 535, 330, 265} on
// 1280 x 800, the right side loses 330 x 800 = 264,000 pixels and the bottom 265 x 1280 = 339,200,
// so the right side goes. That leaves a width of 950, whose centre is 475. The choice is not
// simply the thinner strip, since 330 is more than 265. A banner that touches no edge takes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Banners, BannerInsetTest,
    ::testing::Values(
        // The banner strip with its background at the top: the title goes below it.
        BannerCase{"TopStripPushesTheTitleDown", 1280, 800, {}, {465, 0, 350, 65}, Anchor::Top, {0, 30, 900, 90},
                   {190, 95, 900, 90}},
        BannerCase{"TopStripMovesTheCentreByHalf", 1024, 768, {}, {337, 0, 350, 65}, Anchor::Centre, {0, 0, 100, 100},
                   {512 - 40, 65 + (768 - 65) / 2.0f - 40, 80, 80}},
        // A medium rectangle in a bottom corner of a landscape screen takes that side, not the bottom.
        BannerCase{"NativeBottomRightTakesTheRightSide", 1280, 800, {}, {950, 535, 330, 265}, Anchor::Centre,
                   {0, 0, 560, 540}, {475 - 280, 130, 560, 540}},
        BannerCase{"NativeBottomLeftTakesTheLeftSide", 2400, 1080, {}, {0, 815, 330, 265}, Anchor::BottomLeft,
                   {40, -40, 200, 200}, {330 + 54, 1080 - 54 - 270, 270, 270}},
        // The banner sits at the top of the safe area below a notch: it is measured from there.
        BannerCase{"BelowTheNotch", 1280, 800, {0, 44, 0, 0}, {465, 44, 320, 50}, Anchor::TopLeft, {0, 0, 100, 100},
                   {0, 94, 100, 100}},
        BannerCase{"ACentredBannerTakesNothing", 1280, 800, {}, {490, 275, 300, 250}, Anchor::Top, {0, 0, 100, 100},
                   {590, 0, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannerInsetTest, BannerCanvasesAreKeptClearOfAndFullScreenCanvasesIgnoreBanners) {
    UiScene s;
    SceneObject& promotion = s.AddCanvas("Promotion", 100);
    // Marks the canvas itself as a banner, so its rectangle is covered without a call to Cover.
    // The placement sits on the canvas object, giving it a size of its own in place of the full
    // screen.
    promotion.FindComponent<Canvas>()->banner = true;
    Placement& strip = promotion.Attach<Placement>();
    strip.anchor = Anchor::Top;
    strip.width = 400, strip.height = 64;
    SceneObject& title = s.AddElement(s.AddCanvas("Menu"), "Title", Anchor::Top, {0, 20, 600, 80});
    SceneObject& backdrop = s.AddCanvas("Backdrop");
    backdrop.FindComponent<Canvas>()->safeArea = false;
    SceneObject& shade = s.AddElement(backdrop, "Shade", Anchor::Fill, {});
    s.Frame();
    EXPECT_EQ(s.ui.RectOf(promotion), (Rect{440, 0, 400, 64}));  // not moved by itself
    // The strip is 64 high and the title's offset is 20, hence y = 84. The layout already allows
    // for the banner in the first frame that shows it.
    EXPECT_EQ(s.ui.RectOf(title), (Rect{340, 84, 600, 80}));
    EXPECT_EQ(s.ui.RectOf(shade), (Rect{0, 0, 1280, 800}));
    ASSERT_EQ(s.ui.covered().size(), 1u);

    promotion.SetActive(false);
    // The frame is what drops the hidden banner from the covered list and lets the title move back
    // up to y = 20.
    s.Frame();
    EXPECT_EQ(s.ui.RectOf(title), (Rect{340, 20, 600, 80}));
    EXPECT_TRUE(s.ui.covered().empty());
}

TEST(DrawListTest, DrawsActiveElementsInCanvasOrderThenTreeOrder) {
    UiScene s;
    // Created before the lower canvas, so the result can only come from the order values and not
    // from the order of creation.
    SceneObject& top = s.AddCanvas("Top", 10);
    SceneObject& bottom = s.AddCanvas("Bottom", 0);
    auto image = [&](SceneObject& parent, const char* name, Color color) -> SceneObject& {
        SceneObject& o = s.AddElement(parent, name, Anchor::TopLeft, {0, 0, 10, 10});
        o.Attach<Image>().color = color;
        return o;
    };
    image(top, "T", {1, 0, 0, 1});
    SceneObject& b1 = image(bottom, "B1", {0, 1, 0, 1});
    image(b1, "B1child", {0, 0, 1, 1});
    SceneObject& hidden = image(bottom, "Hidden", {1, 1, 1, 1});
    hidden.SetActive(false);
    Text& label = s.AddElement(bottom, "Label", Anchor::TopLeft, {0, 0, 100, 40}).Attach<Text>();
    label.text = "SPEED 42";
    label.fontSize = 20;
    SceneObject& nested = s.engine.CreateObject("Nested", &b1.transform());  // drawn once, in its own order
    nested.Attach<Canvas>().order = 5;
    image(nested, "N", {0.5f, 0.5f, 0.5f, 1});
    s.Frame();
    const auto& draws = s.ui.drawList().draws();
    // Bottom gives B1, its child and the label, Nested with order 5 gives N, and Top with order 10
    // gives T. Hidden adds nothing, and N is not drawn a second time while Bottom's tree is
    // walked.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[3].color.r, 0.5f);
    EXPECT_EQ(draws[0].color.g, 1);  // B1
    EXPECT_EQ(draws[1].color.b, 1);  // its child, above it
    EXPECT_EQ(draws[2].kind, UiDraw::Kind::Text);
    EXPECT_EQ(s.ui.drawList().TextOf(draws[2]), "SPEED 42");
    EXPECT_FLOAT_EQ(draws[2].fontSize, 20);
    EXPECT_EQ(draws[4].color.r, 1);  // the highest canvas last
}

TEST(DrawListTest, ImageFillIsClampedAndAnEmptyFillDrawsNothing) {
    UiScene s;
    Image& image = s.AddElement(s.AddCanvas("C"), "Bar", Anchor::TopLeft, {0, 0, 100, 10}).Attach<Image>();
    image.fillMethod = FillMethod::Radial;
    image.fillClockwise = false;
    // Pairs of the amount set and the amount expected in the draw, where a negative second value
    // means that nothing is drawn. NAN has its own case because comparisons with it are false, so
    // a plain clamp could let it through.
    for (auto [amount, drawn] : {std::pair{1.5f, 1.0f}, {0.25f, 0.25f}, {-2.0f, -1.0f}, {NAN, -1.0f}}) {
        image.fillAmount = amount;
        s.Frame();
        if (drawn < 0) {
            EXPECT_TRUE(s.ui.drawList().empty()) << amount;
            continue;
        }
        ASSERT_EQ(s.ui.drawList().draws().size(), 1u) << amount;
        const UiDraw& d = s.ui.drawList().draws()[0];
        EXPECT_FLOAT_EQ(d.fillAmount, drawn);
        EXPECT_EQ(d.fill, FillMethod::Radial);
        EXPECT_FALSE(d.clockwise);
    }
}

TEST(DrawListTest, SliderDrawsItsFillUpToTheValueAndItsHandle) {
    UiScene s;
    Slider& slider = s.AddElement(s.AddCanvas("C"), "Volume", Anchor::TopLeft, {100, 100, 400, 40}).Attach<Slider>();
    slider.value = 0.25f;
    s.Frame();
    const auto& draws = s.ui.drawList().draws();
    // One draw for the fill and one for the round handle; this slider has no Image to add another.
    // A value of 0.25 over a width of 400 gives a fill 100 wide, and the handle is centred on its
    // end at 100 + 100 = 200.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].rect.width, 100);
    EXPECT_TRUE(draws[1].round);
    EXPECT_FLOAT_EQ(draws[1].rect.x + draws[1].rect.width / 2, 200);
}

TEST(DrawListTest, AMinimapAsksForTheSceneFromAboveItsTargetInsideItsFrame) {
    UiScene s;
    SceneObject& van = s.engine.CreateObject("Van");
    // The tag is the only link between the van and the map here, as the map is never handed a
    // target.
    van.SetTag("Player");
    van.transform().SetPosition({12, 0, 40});
    Minimap& map = s.AddElement(s.AddCanvas("C"), "Map", Anchor::TopLeft, {20, 80, 240, 240}).Attach<Minimap>();
    s.Frame();
    s.Frame();
    const auto& draws = s.ui.drawList().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].kind, UiDraw::Kind::Map);
    // The map lies 6 inside the element's {20, 80, 240, 240} on every side: it starts at 26 and 86
    // and measures 240 - 12 = 228. The frame is draw 0, beneath it.
    EXPECT_EQ(draws[1].rect, (Rect{26, 86, 228, 228}));
    EXPECT_EQ(draws[1].mapCentre, (Vec3{12, 0, 40}));
    EXPECT_EQ(draws[1].mapMetres, map.metresAcross);
}

}  // namespace
