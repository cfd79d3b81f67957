// The van paint on the real data: the colour picker in the paint view, the garage van following
// it, and the driving scene's van painted with the chosen colour.
#include <gtest/gtest.h>

#include <cmath>

#include "../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "flow/ObjectColor.h"
#include "platform/os/HeadlessOs.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ScreenGui.h"

namespace {

constexpr Color kVanSceneColor{0.95f, 0.75f, 0.1f, 1};

void ExpectColor(Color actual, Color expected, float tolerance = 0.02f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class VanPaint : public GameFixture {
protected:
    VanPaint() { static_cast<HeadlessOs&>(game.os()).SetNetworkReachability(NetworkReachability::NotReachable); }
    ColorPicker& picker() { return *Find("ColorPicker")->FindComponent<ColorPicker>(); }
    Color Shown(const std::string& path) { return Find(path)->FindComponent<MeshDrawer>()->drawnMaterial()->color; }
    // A tap at a point of the 1280 x 800 layout, through the touches a finger gives.
    void Tap(float x, float y) {
        const float screenY = static_cast<float>(game.os().screenHeight()) - y * game.os().screenHeight() / 800.0f;
        const float screenX = x * game.os().screenWidth() / 1280.0f;
        game.input().AddTouch({0, {screenX, screenY, 0}, {}, TouchPhase::Down});
        Frames(1);
    }
    void EnterPaintView() {
        ASSERT_TRUE(game.LoadScene("Main"));
        Frames(1);
        Find("Canvas/MainPanel/Paint")->FindComponent<Button>()->Click();
        Frames(1);
    }
    // Opens the picker and taps the middle of the hue strip (cyan) and the field's top-right
    // corner (full saturation and value).
    void PickCyan() {
        const Rect swatch = picker().SwatchRect(), field = picker().FieldRect(), hue = picker().HueRect();
        Tap(swatch.x + 10, swatch.y + 10);
        ASSERT_TRUE(picker().open());
        Tap(hue.x + hue.width / 2, hue.y + hue.height / 2);
        Tap(field.x + field.width - 1, field.y + 1);
    }
    void PlayLevel(int level) {
        LevelsGUI::levelNumber = level;
        ASSERT_TRUE(game.LoadScene("1"));
        Frames(2);
    }
};

TEST_F(VanPaint, ThePickerStartsFromTheGarageVanAndTheVanFollowsItLive) {
    EnterPaintView();
    ExpectColor(picker().color(), kVanSceneColor);
    EXPECT_FALSE(picker().open());
    PickCyan();
    ExpectColor(picker().color(), {0, 1, 1, 1}, 0.05f);
    ExpectColor(Shown("Garage/Van/Body"), picker().color(), 0.001f);
    ExpectColor(ObjectColor::col, picker().color(), 0.001f);
    // The garage van's material is its own: the scene's shared one is unchanged.
    auto* body = Find("Garage/Van/Body")->FindComponent<MeshDrawer>();
    ExpectColor(body->baseMaterial->color, kVanSceneColor, 0.001f);
}

// The open picker shades its field and hue strip (no cells of one colour), exact at the field's
// corners: white, the pure hue, black; markers sit at the chosen point and hue.
TEST_F(VanPaint, TheOpenPickerShadesItsFieldAndHueStripWithMarkersAtTheColour) {
    EnterPaintView();
    PickCyan();
    Frames(1);
    auto& gui = static_cast<ScreenGui&>(*game.engine().service<ImmediateGui>());
    const auto shaded = gui.drawList().draws();
    int tiles = 0;
    Color topLeft{}, topRight{}, bottomRight{};
    const Rect field = picker().FieldRect();
    const float scaleX = game.os().screenWidth() / 1280.0f, scaleY = game.os().screenHeight() / 800.0f;
    for (const UiDraw& d : shaded) {
        if (!d.gradient) continue;
        ++tiles;
        auto near = [&](float x, float y) { return std::abs(x) < 1 && std::abs(y) < 1; };
        if (near(d.rect.x - field.x * scaleX, d.rect.y - field.y * scaleY)) topLeft = d.corners[0];
        if (near(d.rect.x + d.rect.width - (field.x + field.width) * scaleX, d.rect.y - field.y * scaleY)) topRight = d.corners[1];
        if (near(d.rect.x + d.rect.width - (field.x + field.width) * scaleX, d.rect.y + d.rect.height - (field.y + field.height) * scaleY))
            bottomRight = d.corners[2];
    }
    EXPECT_EQ(tiles, ColorPicker::kFieldTiles * ColorPicker::kFieldTiles + ColorPicker::kHueBands);
    ExpectColor(topLeft, {1, 1, 1, 1}, 0.001f);
    ExpectColor(topRight, {0, 1, 1, 1}, 0.05f);  // the hue picked: cyan
    ExpectColor(bottomRight, {0, 0, 0, 1}, 0.001f);
    EXPECT_LE(gui.DrawsOf(ScreenGui::Kind::Fill).size(), 6u) << "the swatch and the markers, no cells";
}

TEST_F(VanPaint, TheChosenColourPaintsEveryLaterDrivingVanUntilTheAppCloses) {
    EnterPaintView();
    PickCyan();
    const Color chosen = ObjectColor::col;
    PlayLevel(2);
    ExpectColor(Shown("Van/Body"), chosen, 0.001f);

    EnterPaintView();  // the garage van shows its scene colour again
    ExpectColor(Shown("Garage/Van/Body"), kVanSceneColor, 0.001f);
    PlayLevel(3);
    ExpectColor(Shown("Van/Body"), chosen, 0.001f);
}

TEST_F(VanPaint, WithoutAChosenColourTheDrivingVanKeepsItsOwn) {
    PlayLevel(1);
    ExpectColor(Shown("Van/Body"), kVanSceneColor, 0.001f);  // not the all-zero colour
}

TEST_F(VanPaint, AColourWithAlphaBelowOneIsStoredAndAppliedUnchanged) {
    EnterPaintView();
    Find("Garage/Van/Body")->FindComponent<ObjectColor>()->OnSetColor({0.2f, 0.4f, 0.6f, 0.5f});
    PlayLevel(1);
    ExpectColor(Shown("Van/Body"), {0.2f, 0.4f, 0.6f, 0.5f}, 0.001f);
}

}  // namespace
