// The level-complete panel: its buttons stay locked while interstitial slot 2 is shown behind the
// loading overlay, then unlock and fire the panel's event.
#include "DrivingScene.h"

#include "ads/AdsController.h"
#include "hud/InterstitalAdsLevelWin.h"

namespace {

constexpr const char* kPanel = "GUI/HUD/LevelCompletePanel";

struct LevelWinPanel : DrivingScene {
    explicit LevelWinPanel(bool online = true) : DrivingScene(online) {
        Frames(240);  // the ads controller has started and loaded its slots
        panel().nativeadsload.Listen([this] { ++fired; });
    }
    InterstitalAdsLevelWin& panel() { return *Find(kPanel)->FindComponent<InterstitalAdsLevelWin>(); }
    bool Locked() {
        for (const char* name : {"Next", "Restart", "MainMenu"})
            if (Find(std::string(kPanel) + "/Box/" + name)->FindComponent<Button>()->interactable) return false;
        return true;
    }
    bool Unlocked() {
        for (const char* name : {"Next", "Restart", "MainMenu"})
            if (!Find(std::string(kPanel) + "/Box/" + name)->FindComponent<Button>()->interactable) return false;
        return true;
    }
    bool OverlayShown() { return AdsController::_instance->_LoadingScreen->activeInTree(); }
    void Open() {
        Find(kPanel)->SetActive(true);
    }
    int fired = 0;
};

struct OfflineLevelWinPanel : LevelWinPanel {
    OfflineLevelWinPanel() : LevelWinPanel(false) {}
};

TEST_F(LevelWinPanel, OnlineTheButtonsStayLockedThroughTheInterstitialAndUnlockAfterSevenSeconds) {
    Open();
    EXPECT_TRUE(Locked());
    Frames(3 * 60 - 2);
    EXPECT_FALSE(OverlayShown());
    Frames(4);
    EXPECT_TRUE(OverlayShown());  // at 3 s
    Frames(2 * 60);
    EXPECT_TRUE(game->ads().IsFullScreenAdOpen());  // requested at 5 s
    EXPECT_TRUE(Locked());
    Frames(2 * 60 - 4);
    EXPECT_TRUE(Locked());
    EXPECT_EQ(fired, 0);
    Frames(4);
    EXPECT_FALSE(OverlayShown());  // at 7 s
    EXPECT_TRUE(Unlocked());
    EXPECT_EQ(fired, 1);
}

TEST_F(OfflineLevelWinPanel, OfflineTheButtonsUnlockAfterThreeSecondsWithNoOverlay) {
    Open();
    EXPECT_TRUE(Locked());
    Frames(3 * 60 - 2);
    EXPECT_TRUE(Locked());
    Frames(4);
    EXPECT_TRUE(Unlocked());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(fired, 1);
}

TEST_F(LevelWinPanel, ClosingThePanelBehindTheOverlayTakesTheOverlayDown) {
    Open();
    Frames(3 * 60 + 10);
    ASSERT_TRUE(OverlayShown());
    Find(kPanel)->SetActive(false);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(fired, 0);

    // Leaving the scene behind the overlay does the same.
    Open();
    Frames(3 * 60 + 10);
    ASSERT_TRUE(OverlayShown());
    ASSERT_TRUE(game->LoadScene("1"));
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
