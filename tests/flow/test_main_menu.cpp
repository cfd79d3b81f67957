// The start-up screen and the main menu with its garage, on the real data.
#include <gtest/gtest.h>

#include "../support/GameFixture.h"
#include "ads/AdsController.h"
#include "flow/LoadingScreen.h"
#include "flow/MenuManager.h"
#include "platform/os/HeadlessOs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace {

class MainMenu : public GameFixture {
protected:
    HeadlessOs& os() { return static_cast<HeadlessOs&>(game.os()); }
    // Calls Click on the button directly, without a touch and without checking that it is on the
    // screen. A failed ASSERT leaves only this helper, not the test that called it.
    void Press(const std::string& path) {
        SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->FindComponent<Button>()->Click();
    }
    void OpenMain() {
        ASSERT_TRUE(game.LoadScene("Main"));
        Frames(1);
    }
    bool Shown(const std::string& path) { return Find(path)->activeInTree(); }
    MenuManager& menu() { return *Find("MenuManager")->FindComponent<MenuManager>(); }
    Transform& camera() { return Find("MenuCamera")->transform(); }
    // Queues one touch for the next frame, with dx as its sideways movement in pixels. Touches
    // queued before the same Frames call arrive together, which is how a test puts down two
    // fingers.
    void Touch(float x, float y, float dx, TouchPhase phase, int finger = 0) {
        game.input().AddTouch({finger, {x, y, 0}, {dx, 0, 0}, phase});
    }
};

TEST_F(MainMenu, TheStartUpBarFillsForThreeSecondsThenTheMainMenuOpens) {
    // With game time stopped the bar can only fill by real time, and the scale of 1 expected at
    // the end shows that the start-up sequence restored it.
    game.engine().SetTimeScale(0);
    ASSERT_TRUE(game.LoadScene("0"));
    EXPECT_EQ(game.engine().activeScene().name(), "Start");
    EXPECT_NE(AdsController::_instance.get(), nullptr);  // started with the scene
    int frames = 0;
    // The cap of 400 frames ends the loop if the scene never changes; the frame count below then
    // fails.
    while (game.engine().activeScene().name() == "Start" && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(game.engine().activeScene().name(), "Main");
    // 0.9 / 0.3 is 3 s, or 180 frames at 60 a second.
    EXPECT_NEAR(frames, 180, 2);  // 0.9 of the bar at 0.3 a second
    EXPECT_EQ(game.engine().time().timeScale, 1);
    EXPECT_EQ(os().sleepTimeout(), OsServices::kNeverSleep);
}

TEST_F(MainMenu, AStartUpBarThatCannotReachTheThresholdNeverLeaves) {
    ASSERT_TRUE(game.LoadScene("Start"));
    // The slider's maximum now lies below the 0.9 that opens the main menu, and 600 frames is over
    // three times the usual wait.
    Find("Canvas/Progress")->FindComponent<Slider>()->maxValue = 0.8f;
    Frames(600);
    EXPECT_EQ(game.engine().activeScene().name(), "Start");
}

TEST_F(MainMenu, PlayOpensTheLevelSelectionAndTheLinksOpenTheStorePages) {
    OpenMain();
    EXPECT_TRUE(Shown("Canvas/MainPanel"));
    EXPECT_FALSE(Shown("Canvas/PaintPanel"));
    EXPECT_FALSE(Shown("ColorPicker"));
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
    Press("Canvas/MainPanel/Rate");
    Press("Canvas/MainPanel/More");
    Press("Canvas/MainPanel/Website");
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(os().openedUrls().size(), 3u);
    EXPECT_EQ(os().openedUrls()[0], "https://play.google.com/store/apps/details?id=com.shuttlerun.vandriver");
    EXPECT_EQ(os().openedUrls()[1], "https://play.google.com/store/apps/developer?id=ShuttleRunStudio");
    EXPECT_EQ(os().openedUrls()[2], "https://www.shuttlerun.example/more-games");

    // Settings that are not identifiers, and addresses of other schemes, are refused.
    menu().packageName = "com.x; rm -rf ~";
    menu().Rate();
    menu().Openlink("file:///etc/passwd");
    // Still three: neither refused call reached the list of opened addresses.
    EXPECT_EQ(os().openedUrls().size(), 3u);

    Press("Canvas/MainPanel/Play");
    Frames(1);
    EXPECT_EQ(game.engine().activeScene().name(), "levels");
}

TEST_F(MainMenu, ThePaintViewShowsThePickerAfterTheAdStepOrAtOnceOffline) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        os().SetNetworkReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
        OpenMain();
        Press("Canvas/MainPanel/Paint");
        EXPECT_FALSE(Shown("Canvas/MainPanel"));
        EXPECT_TRUE(Shown("Canvas/PaintPanel"));
        EXPECT_EQ(AdsController::_instance->_LoadingScreen->activeFlag(), online);
        EXPECT_EQ(Shown("ColorPicker"), !online);
        // Just longer than the ad step of about 4 s, and enough for the camera to arrive in both
        // passes.
        Frames(245);
        EXPECT_TRUE(Shown("ColorPicker"));
        EXPECT_FALSE(AdsController::_instance->_LoadingScreen->activeFlag());
        // The camera glides to the paint viewpoint and keeps its rotation.
        EXPECT_LT(Distance(camera().position(), Find("PaintPoint")->transform().position()), 0.05f);
        EXPECT_LT(Angle(camera().rotation(), Find("HomePoint")->transform().rotation()), 0.01f);
    }
}

TEST_F(MainMenu, LeavingThePaintViewGlidesTheCameraHomeAndReenteringEndsTheGlide) {
    os().SetNetworkReachability(NetworkReachability::NotReachable);
    OpenMain();
    Press("Canvas/MainPanel/Paint");
    Frames(240);
    Press("Canvas/PaintPanel/Back");
    EXPECT_TRUE(menu().backBool);
    EXPECT_TRUE(Shown("Canvas/MainPanel"));
    EXPECT_FALSE(Shown("ColorPicker"));
    // Ten frames leave the camera on its way home, so backBool can only be cleared by the press
    // that follows, not by the glide coming to its end.
    Frames(10);
    Press("Canvas/MainPanel/Paint");  // in the middle of the glide
    EXPECT_FALSE(menu().backBool);
    Frames(240);
    EXPECT_LT(Distance(camera().position(), Find("PaintPoint")->transform().position()), 0.05f);

    Press("Canvas/PaintPanel/Back");
    Frames(240);
    EXPECT_FALSE(menu().backBool);
    // A looser bound than the 0.05 at the paint point: the glide home may end up to one unit
    // short.
    EXPECT_LE(Distance(camera().position(), Find("HomePoint")->transform().position()), 1.0f);
}

TEST_F(MainMenu, LeavingThePaintViewDuringTheAdStepDoesNotShowThePickerLater) {
    OpenMain();
    Press("Canvas/MainPanel/Paint");
    Frames(60);
    Press("Canvas/PaintPanel/Back");
    // Together with the 60 frames before, this runs well past the end of the ad step, when a
    // picker still waiting for it would appear.
    Frames(240);
    EXPECT_FALSE(Shown("ColorPicker"));
    EXPECT_FALSE(AdsController::_instance->_LoadingScreen->activeFlag());
}

TEST_F(MainMenu, ADragInTheCornerTurnsTheVanAndNothingElseDoes) {
    OpenMain();
    Transform& van = Find("Garage/Van")->transform();
    const float start = van.eulerAngles().y;
    Touch(60, 60, 40, TouchPhase::Move);  // right by 40 px: anticlockwise seen from above
    Frames(1);
    // 40 px times 0.5 is 20 degrees, subtracted because a drag to the right lowers the angle.
    EXPECT_NEAR(van.eulerAngles().y, start - 20, 0.01f);  // RotationSpeed 0.5
    Touch(400, 60, 40, TouchPhase::Move);  // outside the area
    Frames(1);
    Touch(60, 60, 40, TouchPhase::Move);
    // The first finger repeats the drag that turned the van before, so only the second finger can
    // be the reason it is ignored.
    Touch(600, 400, 0, TouchPhase::Hold, 1);  // a second finger anywhere
    Frames(1);
    // One check covers both ignored drags: if either had counted, the angle would have moved on
    // from start - 20.
    EXPECT_NEAR(van.eulerAngles().y, start - 20, 0.01f);
}

TEST_F(MainMenu, TheSpinningPictureTurnsTwoDegreesAFrame) {
    OpenMain();
    Transform& wheel = Find("Canvas/MainPanel/Wheel")->transform();
    const float start = wheel.localEulerAngles().z;
    Frames(30);
    // The step is per frame and not per second: 30 frames times 2 degrees is 60.
    EXPECT_NEAR(wheel.localEulerAngles().z, start + 60, 0.01f);
}

TEST_F(MainMenu, TheBackKeyAsksWhetherToQuit) {
    OpenMain();
    game.input().PressKey("escape");
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/QuitPanel"));
    Press("Canvas/QuitPanel/Box/No");
    EXPECT_FALSE(Shown("Canvas/QuitPanel"));
    // Checked before the second round, so that the request found at the end must come from Yes.
    EXPECT_FALSE(game.os().quitRequested());
    game.input().PressKey("escape");
    Frames(1);
    Press("Canvas/QuitPanel/Box/Yes");
    EXPECT_TRUE(game.os().quitRequested());
}

}  // namespace
