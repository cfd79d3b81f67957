// The cross-promotion banner and native, and the NativeBanner component that switches screens to
// the native banner.
#include "AdsFixture.h"
#include "ads/BannerCp.h"
#include "ads/NativeBanner.h"
#include "ads/NativeCp.h"
#include "platform/sdk/ads/AdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Placement.h"

namespace {

class CrossPromotionTest : public AdsFixture {
public:
    // A controller whose start-up requests stand still: the game is paused before the SDK starts,
    // so only the cross-promotion objects move, on real time.
    AdsController& PausedController() {
        AdsController& controller = Controller();
        engine.SetTimeScale(0);
        Frame();
        return controller;
    }
    std::string StoreLink(const std::string& package) {
        return "https://play.google.com/store/apps/details?id=" + package;
    }
};

TEST_F(CrossPromotionTest, TheBannerShowsEachGameForThreeRealSecondsInOrderAndWrapsAlsoWhilePaused) {
    AdsController& controller = PausedController();
    BannerCp& cp = *controller._CPBannerAd->FindComponent<BannerCp>();
    ASSERT_EQ(cp.banner.size(), 3u);
    auto shows = [&](int entry) {
        const BannerData& game = cp.banner[entry];
        return cp.cptitle->sprite == game.gamebg && cp.Image1->sprite == game.Image1 &&
               cp.Image2->sprite == game.Image2 && cp.Image3->sprite == game.Image3;
    };
    controller.ShowBannerCp(true);
    EXPECT_TRUE(shows(0));
    Seconds(2.95);
    EXPECT_TRUE(shows(0));
    Seconds(0.1);
    EXPECT_TRUE(shows(1));

    // A tap during the second period opens the second game's store page.
    controller._CPBannerAd->FindComponent<Button>()->Click();
    EXPECT_EQ(os.openedUrls().back(), StoreLink(cp.banner[1].gamelink));

    Seconds(3);
    EXPECT_TRUE(shows(2));
    Seconds(3);
    EXPECT_TRUE(shows(0));
    EXPECT_EQ(cp.cpcount, 0);

    // Deactivated it stops where it is; activated again it starts over at the first game.
    Seconds(3);
    controller.ShowBannerCp(false);
    Seconds(3);
    EXPECT_TRUE(shows(1));
    controller.ShowBannerCp(true);
    EXPECT_TRUE(shows(0));
    Seconds(2.95);
    EXPECT_TRUE(shows(0));
}

TEST_F(CrossPromotionTest, TheNativeRotatesItsPictureAndOpensTheGameOnDisplay) {
    AdsController& controller = PausedController();
    NativeCp& cp = *controller._CPNativeAd->FindComponent<NativeCp>();
    ASSERT_EQ(cp.native.size(), 3u);
    controller.ShowCPNative(true);
    EXPECT_EQ(cp.ads->sprite, cp.native[0].ads_sprite);
    Seconds(6.05);
    EXPECT_EQ(cp.ads->sprite, cp.native[2].ads_sprite);
    controller._CPNativeAd->FindComponent<Button>()->Click();
    EXPECT_EQ(os.openedUrls().back(), StoreLink(cp.native[2].gamelink));
    Seconds(3);
    EXPECT_EQ(cp.ads->sprite, cp.native[0].ads_sprite);
    controller.ShowCPNative(false);
    controller.ShowCPNative(true);
    EXPECT_EQ(cp.cpcount, 0);
}

TEST_F(CrossPromotionTest, EnablingTheBannerHidesTheSdkBannerAndDisablingItDoesNotShowItAgain) {
    AdsController& controller = StartedController();
    ASSERT_TRUE(controller.showBannerAdBG);
    controller.ShowBannerCp(true);
    EXPECT_FALSE(controller.showBannerAdBG);
    controller.ShowBannerCp(false);
    EXPECT_FALSE(controller.showBannerAdBG);
}

TEST_F(CrossPromotionTest, AnEmptyListShowsAndOpensNothingWithAWarning) {
    SceneObject& object = engine.CreateObject("EmptyPromotion");
    object.SetActive(false);
    BannerCp& cp = object.Attach<BannerCp>();
    object.SetActive(true);
    cp.GameOpenLink();
    Seconds(4);
    EXPECT_TRUE(os.openedUrls().empty());
    EXPECT_TRUE(log.Contains("BannerCp on 'EmptyPromotion' has no promoted games", LogLevel::Warning));
}

// A screen object carrying NativeBanner, enabled once its corner is set.
NativeBanner& Screen(AdsFixture& f, bool bottomright) {
    SceneObject& object = f.engine.CreateObject("Screen");
    object.SetActive(false);
    NativeBanner& native = object.Attach<NativeBanner>();
    native.bottomright = bottomright;
    object.SetActive(true);
    return native;
}

TEST_F(CrossPromotionTest, OnlineANativeBannerScreenShowsTheNativeInItsCornerAndLeavingItShowsTheBanner) {
    AdsController& controller = StartedController();
    NativeBanner& screen = Screen(*this, true);
    EXPECT_EQ(controller._NativeBannerPostions, AdPosition::BottomRight);
    EXPECT_TRUE(controller.showNativeAdBG);
    EXPECT_FALSE(controller.showBannerAdBG);
    EXPECT_TRUE(controller._CPBannerAd->activeFlag());

    screen.sceneObject().SetActive(false);
    EXPECT_FALSE(controller.showNativeAdBG);
    EXPECT_TRUE(controller.showBannerAdBG);
    EXPECT_FALSE(controller._CPBannerAd->activeFlag());

    Screen(*this, false);
    EXPECT_EQ(controller._NativeBannerPostions, AdPosition::BottomLeft);
}

// The native view was made at the first screen's corner; a screen with the other corner moves it
// there, so the view and its background, drawn at the position field, stay together.
TEST_F(CrossPromotionTest, TheNativeViewMovesToEachScreensCornerWithItsBackground) {
    struct NativePlace : AdPresenter {
        AdPosition native = AdPosition::Center;
        void DrawBanner(uint64_t, AdPosition at, float, float h, std::string_view) override {
            if (h == 250) native = at;
        }
        void DrawFullScreenAd(AdFormat, std::string_view) override {}
    };
    AdsController& controller = StartedController();
    NativeBanner& left = Screen(*this, false);
    left.sceneObject().SetActive(false);
    Screen(*this, true);
    NativePlace place;
    ads.Present(place);
    EXPECT_EQ(place.native, AdPosition::BottomRight);
    EXPECT_EQ(controller._NativeBannerPostions, AdPosition::BottomRight);
}

// The UI places each cross-promotion object from its anchor: where the ad it replaces would be.
TEST_F(CrossPromotionTest, CrossPromotionStandsWhereTheAdsItReplacesWouldBe) {
    AdsController& controller = PausedController();  // the SDK has not started: the gates fail
    auto anchorOf = [](const Ref<SceneObject>& object) { return object->FindComponent<Placement>()->anchor; };
    Screen(*this, true);
    EXPECT_TRUE(controller._CPNativeAd->activeFlag());
    EXPECT_EQ(anchorOf(controller._CPNativeAd), Anchor::BottomRight);
    EXPECT_EQ(anchorOf(controller._CPBannerAd), Anchor::Top);
    controller.SetBannerPosition(AdPosition::Bottom);
    controller.SetNativeBannerPosition(AdPosition::TopLeft);
    EXPECT_EQ(anchorOf(controller._CPBannerAd), Anchor::Bottom);
    EXPECT_EQ(anchorOf(controller._CPNativeAd), Anchor::TopLeft);
}

TEST_F(CrossPromotionTest, OfflineANativeBannerScreenDoesNothingButLeavingItStillHidesCrossPromotion) {
    AdsController& controller = StartedController();
    controller._NativeBannerPostions = AdPosition::TopLeft;
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    NativeBanner& screen = Screen(*this, true);
    EXPECT_EQ(controller._NativeBannerPostions, AdPosition::TopLeft);
    EXPECT_FALSE(controller._CPNativeAd->activeFlag());
    EXPECT_FALSE(controller.showNativeAdBG);

    controller.ShowCPNative(true);
    controller.ShowBannerCp(true);
    screen.SetEnabled(false);
    EXPECT_FALSE(controller._CPNativeAd->activeFlag());
    EXPECT_FALSE(controller._CPBannerAd->activeFlag());
}

}  // namespace
