// The ads SDK on the screen: banners drawn at their anchor and size and clicked by a tap, and
// full-screen ads that cover the screen, take every new touch, and close from their close
// button (a rewarded one only after its countdown, and then with its reward).
#include <gtest/gtest.h>

#include "../platform/sdk/ads/AdEventRecorder.h"
#include "../platform/ui/UiScene.h"
#include "app/AdOverlay.h"

namespace {
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

class AdOverlayTest : public ::testing::Test {
protected:
    AdOverlayTest() {
        AdsSdkSettings settings;
        settings.loadLatencyJitter = 0ms;
        settings.autoCloseAfter = 600s;  // the player closes them here
        ads = std::make_unique<AdsSdk>(settings, clock);
        overlay = std::make_unique<AdOverlay>(s.engine, *ads, s.ui);
    }
    void Sdk(std::chrono::milliseconds total) {
        for (auto done = 0ms; done < total; done += 10ms) {
            clock->Advance(10ms);
            ads->WaitUntilIdle();
        }
    }
    template <class Ad>
    std::unique_ptr<Ad> Shown(const std::string& unit, const std::string& name) {
        auto ad = std::make_unique<Ad>(*ads, unit);
        recorder.Attach(*ad, name);
        ad->Load(LoadOptions{});
        Sdk(400ms);
        ad->Show();
        Sdk(100ms);
        return ad;
    }

    UiScene s{1280, 800};
    std::shared_ptr<SdkClock> clock = SdkClock::Manual();
    std::unique_ptr<AdsSdk> ads;
    std::unique_ptr<AdOverlay> overlay;
    AdEventRecorder recorder;
};

TEST_F(AdOverlayTest, ABannerIsDrawnAtItsAnchorAndATapOnItClicksIt) {
    BannerView banner(*ads, ads->settings().testBannerUnitId, BannerSize::Banner(), AdPosition::Bottom);
    recorder.Attach(banner, "b");
    s.ui.SetSafeArea({0, 0, 0, 20});
    banner.Load(LoadOptions{});
    Sdk(400ms);
    s.Frame();
    ASSERT_FALSE(overlay->drawList().empty());
    EXPECT_EQ(overlay->drawList().draws()[0].rect, (Rect{480, 800 - 20 - 50, 320, 50}));  // above the safe inset
    EXPECT_EQ(overlay->BannerRect(banner.id()), (Rect{480, 730, 320, 50}));
    EXPECT_EQ(s.ui.covered(), (std::vector<Rect>{{480, 730, 320, 50}}));  // the UI keeps clear of it

    int under = 0;
    s.AddButton(s.AddCanvas("C"), "Under", {400, 700, 480, 100}, &under);
    s.Tap(640, 750);
    Sdk(100ms);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(recorder.Sequence(), (Strings{"b:loaded", "b:paid", "b:opening"}));
    s.Tap(420, 750);  // beside the banner: the button
    EXPECT_EQ(under, 1);
}

TEST_F(AdOverlayTest, AnInterstitialCoversTheScreenTakesEveryTouchAndClosesFromItsButton) {
    int under = 0;
    s.AddButton(s.AddCanvas("C", 1000), "Under", {0, 0, 1280, 800}, &under);
    auto ad = Shown<InterstitialAd>(ads->settings().testInterstitialUnitId, "i");
    s.Frame();
    ASSERT_TRUE(overlay->closeButton());
    EXPECT_EQ(overlay->drawList().draws()[0].rect, (Rect{0, 0, 1280, 800}));
    s.Tap(300, 400);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(ads->IsFullScreenAdOpen());
    Rect close = *overlay->closeButton();
    s.Tap(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_FALSE(ads->IsFullScreenAdOpen());
    s.Tap(300, 400);
    EXPECT_EQ(under, 1);  // the game's screen again
}

TEST_F(AdOverlayTest, ARewardedAdClosesOnlyAfterItsCountdownAndThenPaysItsReward) {
    auto ad = Shown<RewardedAd>(ads->settings().testRewardedUnitId, "r");
    s.Frame();
    EXPECT_FALSE(overlay->closeButton());
    bool counting = false;
    for (const UiDraw& d : overlay->drawList().draws())
        if (overlay->drawList().TextOf(d) == "Reward in 5 s") counting = true;
    EXPECT_TRUE(counting);
    for (int i = 0; i < 60 * AdOverlay::kRewardCountdown; ++i) s.Frame();
    ASSERT_TRUE(overlay->closeButton());
    Rect close = *overlay->closeButton();
    s.Tap(close.x + close.width / 2, close.y + close.height / 2);
    Sdk(100ms);
    EXPECT_EQ(recorder.Sequence(), (Strings{"r:loaded", "r:opening", "r:paid", "r:reward", "r:closed"}));
}

}  // namespace
