// The banner and the native banner: requests, show and hide, positions, the backgrounds drawn in
// the GUI pass and the switch to cross-promotion.
#include <vector>

#include "AdsFixture.h"
#include "platform/sdk/ads/AdPresenter.h"

namespace {

using BannerTest = AdsFixture;

// Records where the SDK puts each visible banner.
struct BannerPlaces : AdPresenter {
    // DrawBanner appends and nothing empties the list, so a test that presents twice into one
    // BannerPlaces must clear it first, or the earlier places are compared as well.
    std::vector<AdPosition> positions;
    void DrawBanner(uint64_t, AdPosition at, float, float, std::string_view) override { positions.push_back(at); }
    void DrawFullScreenAd(AdFormat, std::string_view) override {}
};

// A controller with both banner slots empty: its start-up found no network, and the views that
// coming online requested are gone again.
AdsController& StartedOffline(AdsFixture& f) {
    // The network has to be gone before StartedController() runs; otherwise start-up would fill
    // both slots and the two null checks below would fail.
    f.os.SetNetworkReachability(NetworkReachability::NotReachable);
    AdsController& controller = f.StartedController();
    EXPECT_EQ(controller.bannerView, nullptr);
    EXPECT_EQ(controller.bannerViewNative, nullptr);
    f.os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    f.Frame();
    // Emptying the slots by hand while the network is reachable gives the state these tests need:
    // a show passes the network check and still finds no view.
    controller.bannerView.reset();
    controller.bannerViewNative.reset();
    // Dropping a view does not touch its flag, so both are cleared here; a later check that a
    // background is still off then says something about the show call under test.
    controller.showBannerAdBG = controller.showNativeAdBG = false;
    return controller;
}

TEST_F(BannerTest, ShowBannerFirstRequestsTheViewAndOnlyTheNextCallSwitchesTheBackgroundOn) {
    AdsController& controller = StartedOffline(*this);
    controller.ShowBanner();
    ASSERT_NE(controller.bannerView, nullptr);
    EXPECT_FALSE(controller.showBannerAdBG);
    Seconds(0.5);
    controller.ShowBanner();
    EXPECT_TRUE(controller.showBannerAdBG);
    // A count of one shows that the second call reused the view made by the first, and that the
    // two views dropped in StartedOffline are no longer alive.
    EXPECT_EQ(ads.LiveBannerViewCount(), 1);
}

// The network is lost after start-up has put the banner up. HideBanner then changes nothing:
// neither the background flag nor what the SDK presents.
TEST_F(BannerTest, HidingTheBannerOfflineLeavesItAndItsBackgroundVisible) {
    AdsController& controller = StartedController();
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    controller.HideBanner();
    EXPECT_TRUE(controller.showBannerAdBG);
    BannerPlaces places;
    ads.Present(places);
    // The single entry is the banner. The native view exists too after start-up, but it is hidden
    // and adds no position.
    EXPECT_EQ(places.positions.size(), 1u);
}

TEST_F(BannerTest, ThePositionIsStoredAtOnceAndTheViewIsCreatedOrMovedThere) {
    AdsController& controller = Controller();
    controller.SetBannerPosition(AdPosition::BottomRight);  // before the SDK has started
    EXPECT_EQ(controller._BannerPostions, AdPosition::BottomRight);
    // Start-up finishes within this wait and creates the banner view at the position stored above.
    Seconds(2.5);
    BannerPlaces places;
    ads.Present(places);
    EXPECT_EQ(places.positions, std::vector<AdPosition>{AdPosition::BottomRight});

    // No frame runs between this call and Present, so an existing view has to be moved within the
    // call itself.
    controller.SetBannerPosition(AdPosition::TopLeft);
    places.positions.clear();
    ads.Present(places);
    EXPECT_EQ(places.positions, std::vector<AdPosition>{AdPosition::TopLeft});
}

TEST_F(BannerTest, ShowingTheNativeHidesTheBannerAndActivatesTheCrossPromotionBanner) {
    AdsController& controller = StartedController();
    controller.ShowBannerNative();
    EXPECT_TRUE(controller.showNativeAdBG);
    EXPECT_FALSE(controller.showBannerAdBG);
    EXPECT_TRUE(controller._CPBannerAd->activeFlag());
    // The native view exists, so the native's cross-promotion stays inactive; just the banner's
    // place is taken by cross-promotion.
    EXPECT_FALSE(controller._CPNativeAd->activeFlag());

    controller.HideBannerNative();
    EXPECT_FALSE(controller.showNativeAdBG);
    EXPECT_TRUE(controller.showBannerAdBG);
    EXPECT_FALSE(controller._CPBannerAd->activeFlag());
}

TEST_F(BannerTest, WithoutANativeViewTheNativeIsRequestedAndItsBackgroundWaitsForTheNextShow) {
    AdsController& controller = StartedOffline(*this);
    // Two calls half a second apart are needed to get the banner's background on: the first
    // requests the view, the second finds it. Without them the later check that the background
    // went off would prove nothing.
    controller.ShowBanner();
    Seconds(0.5);
    controller.ShowBanner();
    controller.ShowBannerNative();
    ASSERT_NE(controller.bannerViewNative, nullptr);
    EXPECT_FALSE(controller.showNativeAdBG);
    // The banner gives way at once, although the native is still loading and has no background
    // yet.
    EXPECT_FALSE(controller.showBannerAdBG);
    Seconds(0.5);
    controller.ShowBannerNative();
    EXPECT_TRUE(controller.showNativeAdBG);
}

TEST_F(BannerTest, OnAnExcludedDeviceHidingTheNativeOnlyDeactivatesCrossPromotion) {
    os.SetSystemMemorySizeMb(512);
    AdsController& controller = Controller();
    // The level is written after the controller exists but before the wait in which the SDK
    // starts, so start-up already runs with this level and the 512 MB.
    controller._API_Level = "27";
    Seconds(2.5);
    controller.ShowBannerNative();
    ASSERT_TRUE(controller._CPNativeAd->activeFlag());
    controller.HideBannerNative();
    EXPECT_FALSE(controller._CPNativeAd->activeFlag());
    EXPECT_FALSE(controller._CPBannerAd->activeFlag());
    // On other devices hiding the native brings the banner back; here it must neither request a
    // banner view nor switch the banner's background on.
    EXPECT_EQ(controller.bannerView, nullptr);
    EXPECT_FALSE(controller.showBannerAdBG);
}

TEST_F(BannerTest, WithAdsSwitchedOffNoBannerIsEverOnScreen) {
    // Whatever the key's name suggests, a stored 1 is the state in which ads are switched off.
    prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    ASSERT_NE(controller.bannerView, nullptr);
    ASSERT_NE(controller.bannerViewNative, nullptr);
    BannerPlaces places;
    ads.Present(places);
    // Both views were created, as checked above, so an empty list means they are hidden rather
    // than absent.
    EXPECT_TRUE(places.positions.empty());
    controller.ShowBannerNative();  // cross-promotion instead
    controller.HideBannerNative();
    // With ads on, HideBannerNative shows the banner again, so the screen is checked once more
    // after it. The list needs no clearing because it was empty before.
    ads.Present(places);
    EXPECT_TRUE(places.positions.empty());
}

TEST_F(BannerTest, WithAdsSwitchedOffTheNativeShowsCrossPromotionAndItsHideOnlyDeactivatesIt) {
    prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    EXPECT_NE(controller.bannerViewNative, nullptr);  // requested all the same
    EXPECT_FALSE(controller.showBannerAdBG);
    controller.ShowBannerNative();
    EXPECT_TRUE(controller._CPNativeAd->activeFlag());
    // With ads on, the native show activates the banner's cross-promotion alone; here both objects
    // stand in, since neither SDK view may appear.
    EXPECT_TRUE(controller._CPBannerAd->activeFlag());
    EXPECT_FALSE(controller.showNativeAdBG);
    controller.HideBannerNative();
    EXPECT_FALSE(controller._CPNativeAd->activeFlag());
    EXPECT_FALSE(controller.showBannerAdBG);
}

TEST_F(BannerTest, BackgroundsAreDrawnFromTheLoadedSizeAndTheMarginsAtTheirAnchors) {
    os.SetScreenSize(1081, 800);
    AdsController& controller = StartedController();  // banner at the top, 320 x 50
    Frame();
    auto drawn = gui.DrawsOf(ScreenGui::Kind::Texture);
    ASSERT_EQ(drawn.size(), 1u);
    // The margins add 30 to the width and 15 to the height: 320 + 30 = 350 and 50 + 15 = 65.
    // Centred, x is (1081 - 350) / 2 = 365.5, which is cut to 365; the odd screen width is there
    // to test that.
    EXPECT_EQ(drawn[0].rect, (Rect{365, 0, 350, 65}));
    EXPECT_EQ(drawn[0].texture, controller.tex.get());

    // The native background goes second, over the banner's.
    controller._NativeBannerPostions = AdPosition::BottomRight;
    controller.showNativeAdBG = true;
    Frame();
    drawn = gui.DrawsOf(ScreenGui::Kind::Texture);
    ASSERT_EQ(drawn.size(), 2u);
    // The native is 300 x 250, so with the margins it is 330 x 265 and its corner lies at 1081 -
    // 330 = 751 and 800 - 265 = 535.
    EXPECT_EQ(drawn[1].rect, (Rect{1081 - 300 - 30, 800 - 250 - 15, 330, 265}));

    controller._BannerPostions = AdPosition::Center;
    controller._NativeBannerPostions = AdPosition::Center;
    Frame();
    // Both flags are still on, but a background anchored at Center is not drawn.
    EXPECT_TRUE(gui.draws().empty());
}

// Without a loaded size a background is 30 x 15, so the centred x is (1280 - 30) / 2 = 625, the
// right edge gives 1280 - 30 = 1250 and the bottom edge 800 - 15 = 785.
struct AnchorCase {
    AdPosition position;
    Rect rect;  // for a 1280 x 800 screen, no load yet: the margins alone
};

TEST_F(BannerTest, EveryEdgeAndCornerAnchorPlacesTheBackgroundAsItsRowSays) {
    AdsController& controller = Controller();
    // The flag is set directly because no view exists yet; drawing depends on the flag and the
    // position, not on a view.
    controller.showBannerAdBG = true;
    const AnchorCase cases[] = {{AdPosition::Top, {625, 0, 30, 15}},         {AdPosition::Bottom, {625, 785, 30, 15}},
                                {AdPosition::TopLeft, {0, 0, 30, 15}},       {AdPosition::TopRight, {1250, 0, 30, 15}},
                                {AdPosition::BottomLeft, {0, 785, 30, 15}}, {AdPosition::BottomRight, {1250, 785, 30, 15}}};
    for (const AnchorCase& c : cases) {
        controller._BannerPostions = c.position;
        Frame();
        auto drawn = gui.DrawsOf(ScreenGui::Kind::Texture);
        ASSERT_EQ(drawn.size(), 1u) << static_cast<int>(c.position);
        EXPECT_EQ(drawn[0].rect, c.rect) << static_cast<int>(c.position);
    }
}

TEST_F(BannerTest, BannerEventsReachTheEventListsOnTheMainThreadAndAFailedLoadIsNotRetried) {
    int failed = 0;
    AdsController& controller = Controller();
    // The listener is added before start-up sends its requests, so the failure of the very first
    // load is counted.
    controller.OnAdFailedToLoadEvent.Listen([&] { ++failed; });
    ads.ScriptNextLoad(LoadOutcome::NoFill);  // the banner, first of the start-up requests
    Seconds(2.5);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Contains("Banner ad failed to load with error: No ad is available for this request. (code 3, NoFill)",
                             LogLevel::Info));
    EXPECT_EQ(controller.height, 0);  // no load yet
    // Five more seconds pass with no second failure and no load message, which rules out a delayed
    // retry.
    Seconds(5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(log.Count("Banner ad loaded."), 0);
}

}  // namespace
