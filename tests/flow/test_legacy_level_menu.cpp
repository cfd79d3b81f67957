// The legacy level menu on the real data: buttons and lock boxes from the unlock values, the
// stretch to the screen, and a level started in "scene2".
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "flow/LevelScript.h"
#include "flow/LevelsGUI.h"
#include "platform/core/Log.h"
#include "platform/os/HeadlessOs.h"

namespace {

using Kind = ScreenGui::Kind;

class LegacyMenu : public GameFixture {
protected:
    // The cast is not checked at run time, so the fixture has to run the game on a HeadlessOs.
    HeadlessOs& os() { return static_cast<HeadlessOs&>(game.os()); }
    LevelScript& menu() { return *Find("LevelMenu")->FindComponent<LevelScript>(); }
    void Open() {
        ASSERT_TRUE(game.LoadScene("LevelMenu"));
        Frames(1);
    }
    // A finger's tap at screen pixels from the top-left: down in one frame, lifted in the next.
    void Tap(float x, float y) {
        Touch touch;
        // Touch positions count y upwards from the bottom edge, so on a screen 800 pixels high a
        // tap at y 100 is sent as 700.
        touch.position = {x, static_cast<float>(os().screenHeight()) - y, 0};
        touch.phase = TouchPhase::Down;
        game.input().AddTouch(touch);
        Frames(1);
        touch.phase = TouchPhase::Up;
        // The lift is only queued here; the caller has to run another frame before the game sees
        // it.
        game.input().AddTouch(touch);
    }
};

TEST_F(LegacyMenu, OpenLevelsShowButtonsLockedOnesLockBoxesAndThirteenOnIsNeverOffered) {
    for (int k = 2; k <= 5; ++k) game.prefs().SetInt("Level" + std::to_string(k), k);
    game.prefs().SetInt("Level14", 14);
    Open();
    const auto buttons = game.gui().DrawsOf(Kind::Button);
    const auto boxes = game.gui().DrawsOf(Kind::Box);
    ASSERT_EQ(buttons.size(), 5u);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(buttons[k - 1].rect, menu().buttonR[k - 1]) << k;
    ASSERT_EQ(boxes.size(), 1u + 7u);  // the background, then locks 6 to 12
    EXPECT_EQ(boxes[0].rect, menu().BackgroundR);
    // Box 0 is the background, so the lock of level k is box k - 5: level 6 is box 1 and level 12
    // is box 7.
    for (int k = 6; k <= 12; ++k) EXPECT_EQ(boxes[k - 5].rect, menu().lockR[k - 1]) << k;

    // The layout rectangle serves as screen pixels only because the drawn rectangles matched it
    // unscaled above.
    const Rect three = menu().buttonR[2];
    Tap(three.x + 5, three.y + 5);
    Frames(1);
    EXPECT_EQ(LevelsGUI::levelNumber, 3);
    EXPECT_EQ(game.engine().activeScene().name(), "scene2");
    Frames(1);
    EXPECT_TRUE(Find("Levels/Lev3")->activeFlag());
    EXPECT_FALSE(Find("Levels/Lev1")->activeFlag());
    EXPECT_EQ(Find("Van")->tag(), "Player");
}

TEST_F(LegacyMenu, TheLayoutIsStretchedToTheScreen) {
    struct Case {
        int width, height;
        float wX, hY;
    };
    // The factors are the screen size over a 1280 x 800 reference: 1920 / 1280 = 1.5, 1200 / 800 =
    // 1.5 and 720 / 800 = 0.9.
    for (Case c : {Case{1920, 1200, 1.5f, 1.5f}, Case{1280, 720, 1.0f, 0.9f}}) {
        os().SetScreenSize(c.width, c.height);
        Open();
        EXPECT_FLOAT_EQ(menu().wX, c.wX);
        EXPECT_FLOAT_EQ(menu().hY, c.hY);
        const Rect one = menu().buttonR[0];
        EXPECT_EQ(game.gui().DrawsOf(Kind::Button)[0].rect, (Rect{one.x * c.wX, one.y * c.hY, one.width * c.wX, one.height * c.hY}));
    }
}

TEST_F(LegacyMenu, AReferenceSizeOfZeroFallsBackToTheStandardLayout) {
    Open();
    LogCapture log;
    menu().native_width = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(menu().wX, 1.0f);
    // Two frames are drawn with the zero width but one message is expected, so the fallback must
    // not log again on every frame.
    EXPECT_EQ(log.Count("reference size"), 1);
}

}  // namespace
