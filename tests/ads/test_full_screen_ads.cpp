// The two interstitial slots and the rewarded video: showing, re-requesting when not ready and
// after a close, and the two rewarded flows with the loading overlay.
#include <algorithm>

#include "AdsFixture.h"
#include "ads/WatchVideo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

class FullScreenAdsTest : public AdsFixture {
public:
    const std::string& OverlayText(AdsController& c) {
        return c._LoadingScreen->transform().GetChild(0)->sceneObject().FindComponent<Text>()->text;
    }
    // Closes the open ad and lets its reward and closed events arrive.
    void CloseAd() {
        ASSERT_TRUE(ads.CloseFullScreenAd());
        Seconds(0.1);
    }
};

TEST_F(FullScreenAdsTest, AShowOnASlotNotReadyLogsAndRequestsItDuringTheNextFrame) {
    AdsController& controller = Controller();
    ads.ScriptNextLoad(LoadOutcome::Fill);    // banner
    ads.ScriptNextLoad(LoadOutcome::Fill);    // interstitial 1
    ads.ScriptNextLoad(LoadOutcome::NoFill);  // interstitial 2
    Seconds(2.5);
    ASSERT_NE(controller.interstitial2, nullptr);
    const uint64_t failedHandle = controller.interstitial2->id();

    controller.ShowInterstitial2();
    controller.ShowInterstitial2();
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet."), 2);
    EXPECT_EQ(controller.interstitial2->id(), failedHandle);  // not in this frame
    const uint64_t newest = std::max({controller.bannerView->id(), controller.bannerViewNative->id(),
                                      controller.interstitial1->id(), failedHandle, controller.rewardedAd->id()});
    Frame();
    // Two requests, the second replacing the handle of the first: only its load answers.
    EXPECT_EQ(controller.interstitial2->id(), newest + 2);
    Seconds(0.5);
    EXPECT_EQ(log.Count("Interstitial ad loaded."), 2);  // slot 1 at start-up, slot 2 now
    controller.ShowInterstitial2();
    EXPECT_TRUE(ads.IsFullScreenAdOpen());
}

TEST_F(FullScreenAdsTest, ClosingSlotOneRequestsSlotOneAgainInTheFrameTheCloseArrivesAndLeavesSlotTwo) {
    AdsController& controller = StartedController();
    int closed = 0;
    controller.OnAdClosedEvent.AddListener([&] { ++closed; });
    const uint64_t first = controller.interstitial1->id(), second = controller.interstitial2->id();
    controller.ShowInterstitial1();
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("Interstitial ad opening."));
    EXPECT_TRUE(log.Contains("Interstitial ad received a paid event. (currency: USD, value: 2500"));

    ads.CloseFullScreenAd();
    while (closed == 0) {
        EXPECT_EQ(controller.interstitial1->id(), first);
        Frame();
    }
    EXPECT_TRUE(log.Contains("Interstitial ad closed."));
    EXPECT_NE(controller.interstitial1->id(), first);
    EXPECT_EQ(controller.interstitial2->id(), second);
    Seconds(0.5);
    EXPECT_TRUE(controller.interstitial1->IsLoaded());
}

TEST_F(FullScreenAdsTest, WithAdsSwitchedOffTheInterstitialsNeverShowButTheRewardedVideoDoes) {
    prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    controller.ShowInterstitial1();
    controller.ShowInterstitial2();
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    controller.ShowRewaredVideo();
    EXPECT_TRUE(ads.IsFullScreenAdOpen());
}

TEST_F(FullScreenAdsTest, AfterAFailedRewardedLoadOnlyTheShowRequestsAgain) {
    AdsController& controller = Controller();
    for (int i = 0; i < 3; ++i) ads.ScriptNextLoad(LoadOutcome::Fill);
    ads.ScriptNextLoad(LoadOutcome::NetworkError);  // the rewarded video
    Seconds(2.5);
    EXPECT_TRUE(log.Contains("Reward ad failed to load.", LogLevel::Info));
    const uint64_t failedHandle = controller.rewardedAd->id();
    EXPECT_FALSE(controller.IsRewaredVideo());
    Frame();
    EXPECT_EQ(controller.rewardedAd->id(), failedHandle);
    EXPECT_FALSE(log.Contains("Rewarded ad is not ready yet."));

    controller.ShowRewaredVideo();
    EXPECT_TRUE(log.Contains("Rewarded ad is not ready yet."));
    Frame();
    EXPECT_NE(controller.rewardedAd->id(), failedHandle);
    Seconds(0.5);
    EXPECT_TRUE(controller.isRewaredVideo());
}

// The reward button's flow: paused or not, with the ads switch on or off.
struct RewardCase {
    const char* name;
    bool paused;
    bool adsSwitchedOff;
};

class RewardButtonTest : public FullScreenAdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardButtonTest, ShowsTheOverlayForThreeRealSecondsThenTheVideoAndHidesTheOverlayOneSecondLater) {
    if (GetParam().adsSwitchedOff) prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    int rewards = 0;
    SceneObject& object = engine.CreateObject("WatchButton");
    Button& button = object.Attach<Button>();
    object.Attach<WatchVideo>().RewadFunction.AddListener([&] { ++rewards; });
    Frame();  // the button is wired on its first frame
    if (GetParam().paused) engine.SetTimeScale(0);

    button.Click();
    EXPECT_TRUE(controller._LoadingScreen->activeFlag());
    EXPECT_EQ(OverlayText(controller), "Rewarded Video Loading Please Wait 3 Sec...");
    Seconds(2.95);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_TRUE(ads.IsFullScreenAdOpen());
    EXPECT_TRUE(controller._LoadingScreen->activeFlag());
    Seconds(0.9);
    EXPECT_TRUE(controller._LoadingScreen->activeFlag());
    Seconds(0.1);
    EXPECT_FALSE(controller._LoadingScreen->activeFlag());
    EXPECT_EQ(OverlayText(controller), "Advertisment Loading ......");

    CloseAd();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("User earned Reward ad reward: 10", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Reward ad closed."));
    Seconds(0.5);
    EXPECT_TRUE(controller.isRewaredVideo());  // refilled after the close
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardButtonTest,
                         ::testing::Values(RewardCase{"Running", false, false}, RewardCase{"Paused", true, false},
                                           RewardCase{"AdsSwitchedOff", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenAdsTest, TheRewardButtonDoesNothingWhileNoVideoIsLoaded) {
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    AdsController& controller = StartedController();
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    int rewards = 0;
    EventList listeners;
    listeners.AddListener([&] { ++rewards; });
    controller.WatchVideoFunc(listeners);
    EXPECT_FALSE(controller._LoadingScreen->activeFlag());
    Seconds(5);
    EXPECT_EQ(controller.rewardedAd, nullptr);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    EXPECT_FALSE(log.Contains("Rewarded ad is not ready yet."));
    EXPECT_EQ(rewards, 0);
}

TEST_F(FullScreenAdsTest, TheLastFlowsListenersGetEveryLaterRewardFromAnyPath) {
    AdsController& controller = StartedController();
    int first = 0, second = 0;
    EventList a, b;
    a.AddListener([&] { ++first; });
    b.AddListener([&] { ++second; });
    controller.WatchVideoFunc(a);
    Seconds(4.1);
    CloseAd();
    Seconds(0.5);
    controller.WatchVideoFunc(b);
    Seconds(4.1);
    CloseAd();
    Seconds(0.5);
    controller.ShowWatchVideoAD(AdsController::kPrimaryNetworkName);
    Seconds(3.1);
    CloseAd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

struct NetworkCase {
    const char* name;
    const char* network;
    bool shows;
};

class WatchVideoAdTest : public FullScreenAdsTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(WatchVideoAdTest, WaitsThreeRealSecondsAndShowsOnlyForThePrimaryNetwork) {
    AdsController& controller = StartedController();
    engine.SetTimeScale(0);
    controller.ShowWatchVideoAD(GetParam().network);
    Seconds(2.95);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_EQ(ads.IsFullScreenAdOpen(), GetParam().shows);
    EXPECT_FALSE(controller._LoadingScreen->activeFlag());
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchVideoAdTest,
                         ::testing::Values(NetworkCase{"Primary", AdsController::kPrimaryNetworkName, true},
                                           NetworkCase{"Secondary", AdsController::kSecondaryNetworkName, false},
                                           NetworkCase{"Unknown", "admob", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenAdsTest, ARewardedAdReplacedWhileOpenStillDeliversItsRewardAndClose) {
    AdsController& controller = StartedController();
    int rewards = 0;
    controller.OnUserEarnedRewardEvent.AddListener([&] { ++rewards; });
    controller.ShowRewaredVideo();
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    controller.ShowRewaredVideo();  // shown already: not ready, so a new one is requested
    Frame();
    CloseAd();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("Reward ad closed."));
}

}  // namespace
