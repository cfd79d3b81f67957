// The two interstitial slots and the rewarded video: showing, re-requesting when not ready and
// after a close, and the two rewarded flows with the loading overlay.
#include <algorithm>
#include <functional>

#include "AdsFixture.h"
#include "ads/WatchVideo.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Base of the suites below, parameterised ones included. It adds two helpers to AdsFixture:
// reading the loading overlay's text, and closing the open ad with time for its events to reach
// the controller.
class FullScreenAdsTest : public AdsFixture {
public:
    // The text sits on the first child of the loading screen, so reordering that object's children
    // breaks this lookup. The reference points into the live component and follows later changes
    // of the text.
    const std::string& OverlayText(AdsController& c) {
        return c._LoadingScreen->transform().GetChild(0)->sceneObject().FindComponent<Text>()->text;
    }
    // Closes the open ad and lets its reward and closed events arrive.
    void CloseAd() {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller goes
        // on and its own checks fail as well.
        ASSERT_TRUE(ads.CloseFullScreenAd());
        Seconds(0.1);
    }
};

// Start-up requests the banner, then interstitial 1, then interstitial 2, and scripted outcomes
// are used up in that order. The third one therefore leaves slot two with a failed load.
TEST_F(FullScreenAdsTest, AShowOnASlotNotReadyLogsAndRequestsItDuringTheNextFrame) {
    AdsController& controller = Controller();
    ads.ScriptNextLoad(LoadOutcome::Fill);    // banner
    ads.ScriptNextLoad(LoadOutcome::Fill);    // interstitial 1
    ads.ScriptNextLoad(LoadOutcome::NoFill);  // interstitial 2
    Seconds(2.5);
    ASSERT_NE(controller.interstitial2, nullptr);
    // The handle id tells whether a slot was requested again, because a new request puts a new
    // handle into the slot.
    const uint64_t failedHandle = controller.interstitial2->id();

    controller.ShowInterstitial2();
    controller.ShowInterstitial2();
    EXPECT_EQ(log.Count("Interstitial ad is not ready yet."), 2);
    EXPECT_EQ(controller.interstitial2->id(), failedHandle);  // not in this frame
    // Ids are taken to grow with each new handle, so the largest of the five slots is the last one
    // given out. If that were 5, the two queued requests would get 6 and 7, and the slot would end
    // up holding 7.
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
    controller.OnAdClosedEvent.Listen([&] { ++closed; });
    const uint64_t first = controller.interstitial1->id(), second = controller.interstitial2->id();
    controller.ShowInterstitial1();
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("Interstitial ad opening."));
    EXPECT_TRUE(log.Contains("Interstitial ad received a paid event. (currency: USD, value: 2500"));

    ads.CloseFullScreenAd();
    // Steps one frame at a time to pin down the moment of the change. While the closed event has
    // not arrived the slot must keep its old handle; in the frame that delivers it the loop ends,
    // and the new handle must already be there.
    while (closed == 0) {
        EXPECT_EQ(controller.interstitial1->id(), first);
        Frame();
    }
    EXPECT_TRUE(log.Contains("Interstitial ad closed."));
    EXPECT_NE(controller.interstitial1->id(), first);
    // Both slots report to the same closed list, so this makes sure that the close of one does not
    // replace the loaded ad of the other.
    EXPECT_EQ(controller.interstitial2->id(), second);
    Seconds(0.5);
    EXPECT_TRUE(controller.interstitial1->IsLoaded());
}

TEST_F(FullScreenAdsTest, WithAdsSwitchedOffTheInterstitialsNeverShowButTheRewardedVideoDoes) {
    prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    controller.ShowInterstitial1();
    controller.ShowInterstitial2();
    // Checked before the rewarded show, because from then on a full-screen ad is open and the
    // question could no longer be answered.
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    controller.ShowRewaredVideo();
    EXPECT_TRUE(ads.IsFullScreenAdOpen());
}

TEST_F(FullScreenAdsTest, AfterAFailedRewardedLoadOnlyTheShowRequestsAgain) {
    AdsController& controller = Controller();
    // These three fills go to the banner and the two interstitials, so that the error queued next
    // lands on the rewarded video.
    for (int i = 0; i < 3; ++i) ads.ScriptNextLoad(LoadOutcome::Fill);
    ads.ScriptNextLoad(LoadOutcome::NetworkError);  // the rewarded video
    Seconds(2.5);
    EXPECT_TRUE(log.Contains("Reward ad failed to load.", LogLevel::Info));
    const uint64_t failedHandle = controller.rewardedAd->id();
    EXPECT_FALSE(controller.IsRewaredVideo());
    // Requests run in a later frame, so one has to pass before the unchanged id can show that
    // neither the failed load nor the IsRewaredVideo query asked for a new video.
    Frame();
    EXPECT_EQ(controller.rewardedAd->id(), failedHandle);
    EXPECT_FALSE(log.Contains("Rewarded ad is not ready yet."));

    // The show logs at once that nothing is ready, while the new handle appears with the next
    // frame.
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
    // Sets the time scale to 0 before the press, so a wait that ran on game time would never end.
    bool paused;
    bool adsSwitchedOff;
};

class RewardButtonTest : public FullScreenAdsTest, public ::testing::WithParamInterface<RewardCase> {};

// Counted from the press, the video opens at 3 seconds and the overlay goes at 4. The checks sit
// just beside those moments: closed at 2.95, open at 3.05, overlay still up at 3.95 and gone at
// 4.05.
TEST_P(RewardButtonTest, ShowsTheOverlayForThreeRealSecondsThenTheVideoAndHidesTheOverlayOneSecondLater) {
    // Stored before the controller starts, so start-up already runs with ads off; the rewarded
    // flow has to work regardless.
    if (GetParam().adsSwitchedOff) prefs.SetInt("isAdsPlay", 1);
    AdsController& controller = StartedController();
    int rewards = 0;
    SceneObject& object = engine.CreateObject("WatchButton");
    Button& button = object.Attach<Button>();
    object.Attach<WatchVideo>().RewadFunction.Listen([&] { ++rewards; });
    Frame();  // the button is wired on its first frame
    // Pausing comes after the wiring frame, so the paused case tests the flow itself and not the
    // set-up of the button.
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
    // Hiding the overlay also puts its default text back, so the countdown message does not show
    // up the next time it is used.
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

// The reward button finding no video requests one, so that a later press succeeds; nothing is
// shown now. It never requests while a load is under way, which would replace that handle.
struct EmptyRewardedCase {
    const char* name;
    // Runs when start-up is over and brings the rewarded slot into the state the case is named
    // after.
    std::function<void(AdsFixture&)> leaveSlot;  // after start-up
    // Whether the first press is expected to put a new handle into the slot.
    bool requests;
};

class RewardButtonWithoutVideoTest : public FullScreenAdsTest, public ::testing::WithParamInterface<EmptyRewardedCase> {};

TEST_P(RewardButtonWithoutVideoTest, RequestsOnlyWhenTheSlotIsEmptyFailedOrExpired) {
    AdsController& controller = Controller();
    for (int i = 0; i < 3; ++i) ads.ScriptNextLoad(LoadOutcome::Fill);
    // The failure has to be scripted before start-up, which is too early for leaveSlot, so this
    // case is picked by its name. If the row were renamed, its load would fill and the first press
    // would find a video.
    ads.ScriptNextLoad(GetParam().name == std::string("Failed") ? LoadOutcome::NoFill : LoadOutcome::Fill);
    Seconds(2.5);
    GetParam().leaveSlot(*this);
    // Pointers are compared instead of ids because in the Empty case there is no handle to ask for
    // an id.
    const RewardedAd* before = controller.rewardedAd.get();
    int rewards = 0;
    EventList listeners;
    listeners.Listen([&] { ++rewards; });

    controller.WatchVideoFunc(listeners);
    EXPECT_FALSE(controller._LoadingScreen->activeFlag());
    EXPECT_EQ(controller.rewardedAd.get() != before, GetParam().requests);
    // Longer than the three seconds between a press and its video, and longer than the 3 s load of
    // the Loading case. A press that found nothing must not show the video once it has arrived.
    Seconds(5);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    EXPECT_EQ(rewards, 0);
    if (!GetParam().requests) return;
    EXPECT_TRUE(controller.isRewaredVideo());
    controller.WatchVideoFunc(listeners);  // the next press plays it
    // The video opens after 3 seconds and the overlay goes after 4, so 4.1 puts the whole flow
    // behind us before the ad is closed.
    Seconds(4.1);
    CloseAd();
    EXPECT_EQ(rewards, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardButtonWithoutVideoTest,
    ::testing::Values(EmptyRewardedCase{"Failed", [](AdsFixture&) {}, true},
                      EmptyRewardedCase{"Empty", [](AdsFixture& f) { f.Controller().rewardedAd.reset(); }, true},
                      EmptyRewardedCase{"Expired",
                                        [](AdsFixture& f) {
                                            // Moves the clock in one step past the age at which
                                            // the loaded video expires, without running the frames
                                            // in between.
                                            f.clock->Advance(std::chrono::minutes(61));
                                            f.Frame();
                                        },
                                        true},
                      EmptyRewardedCase{"Loading",
                                        [](AdsFixture& f) {
                                            // The delay belongs to the next load, so the slot is
                                            // emptied and requested again straight after. The
                                            // test's own press then comes while that load is under
                                            // way and must leave its handle alone.
                                            f.ads.ScriptNextLoad(LoadOutcome::Fill, std::chrono::seconds(3));
                                            f.Controller().rewardedAd.reset();
                                            f.Controller().WatchVideoFunc(EventList{});  // starts a 3 s load
                                        },
                                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenAdsTest, ComingOnlineAfterAnOfflineStartRequestsEverySlotOnceAndTheRewardButtonWorks) {
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    AdsController& controller = StartedController();
    EXPECT_EQ(controller.rewardedAd, nullptr);
    Seconds(1);
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Seconds(1);
    for (const char* loaded : {"Banner ad loaded.", "Nativebanner ad loaded.", "Reward ad loaded."})
        EXPECT_EQ(log.Count(loaded), 1) << loaded;
    // Two messages, one for each interstitial slot; a slot requested twice would raise the count.
    EXPECT_EQ(log.Count("Interstitial ad loaded."), 2);
    EXPECT_TRUE(controller.showBannerAdBG);  // the banner is up, the native hidden
    EXPECT_FALSE(controller.showNativeAdBG);
    EXPECT_EQ(ads.LiveBannerViewCount(), 2);

    // Dropping and coming back with every slot filled asks for nothing more.
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    // The controller needs a frame offline; if both changes fell between two frames, it might not
    // notice that the network had been away.
    Frame();
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Seconds(1);
    EXPECT_EQ(log.Count("Reward ad loaded."), 1);

    int rewards = 0;
    EventList listeners;
    listeners.Listen([&] { ++rewards; });
    controller.WatchVideoFunc(listeners);
    Seconds(4.1);
    CloseAd();
    EXPECT_EQ(rewards, 1);
}

// WatchVideoFunc stores the listeners it is given in place of the earlier ones, and they stay
// after their own reward. ShowWatchVideoAD passes none, so the third reward goes to b again: a
// gets 1 and b gets 2.
TEST_F(FullScreenAdsTest, TheLastFlowsListenersGetEveryLaterRewardFromAnyPath) {
    AdsController& controller = StartedController();
    int first = 0, second = 0;
    EventList a, b;
    a.Listen([&] { ++first; });
    b.Listen([&] { ++second; });
    controller.WatchVideoFunc(a);
    Seconds(4.1);
    CloseAd();
    // Gives the request made at the close time to load; without a video the next flow would show
    // nothing.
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

// The network name decides what happens after the wait: the primary network opens the rewarded
// video, while the secondary and an unknown name open nothing. Time scale 0 proves that the wait
// runs on real time.
TEST_P(WatchVideoAdTest, WaitsThreeRealSecondsAndShowsOnlyForThePrimaryNetwork) {
    AdsController& controller = StartedController();
    engine.SetTimeScale(0);
    controller.ShowWatchVideoAD(GetParam().network);
    Seconds(2.95);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_EQ(ads.IsFullScreenAdOpen(), GetParam().shows);
    // WatchVideoFunc would still have its overlay up at this point, one second longer than the
    // wait; this path leaves none.
    EXPECT_FALSE(controller._LoadingScreen->activeFlag());
}

INSTANTIATE_TEST_SUITE_P(Cases, WatchVideoAdTest,
                         ::testing::Values(NetworkCase{"Primary", AdsController::kPrimaryNetworkName, true},
                                           NetworkCase{"Secondary", AdsController::kSecondaryNetworkName, false},
                                           NetworkCase{"Unknown", "admob", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rewarded slot may get a new handle while its ad is still open, unlike an interstitial slot,
// where the request waits. The events of the replaced ad must still reach the controller's lists,
// or the player would lose the reward.
TEST_F(FullScreenAdsTest, ARewardedAdReplacedWhileOpenStillDeliversItsRewardAndClose) {
    AdsController& controller = StartedController();
    int rewards = 0;
    controller.OnUserEarnedRewardEvent.Listen([&] { ++rewards; });
    controller.ShowRewaredVideo();
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    controller.ShowRewaredVideo();  // shown already: not ready, so a new one is requested
    // Runs the queued request, so that the handle is replaced before the ad is closed.
    Frame();
    CloseAd();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("Reward ad closed."));
}

TEST_F(FullScreenAdsTest, AskingForAnOpenInterstitialNeverDestroysItAndItsCloseStillArrives) {
    AdsController& controller = StartedController();
    int closed = 0;
    controller.OnAdClosedEvent.Listen([&] { ++closed; });
    const uint64_t open = controller.interstitial2->id();
    controller.ShowInterstitial2();
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    controller.ShowInterstitial2();  // shown already, so not ready: the request waits for the close
    Seconds(0.5);
    // Half a second is far more than the one frame a request normally waits, so the unchanged id
    // shows that it is held back and not just late.
    EXPECT_EQ(controller.interstitial2->id(), open);
    EXPECT_TRUE(log.Contains("Interstitial ad is open; it is requested again when it closes."));
    CloseAd();
    EXPECT_EQ(closed, 1);
    // Counts ads destroyed while open; replacing the handle too early would show here.
    EXPECT_EQ(ads.OpenAdsDestroyed(), 0);
    Seconds(0.5);
    EXPECT_NE(controller.interstitial2->id(), open);
    EXPECT_TRUE(controller.interstitial2->IsLoaded());
}

TEST_F(FullScreenAdsTest, OneShowPaysOneRewardToTheFlowThatShowedItEvenWhenTheEventRepeatsOrComesLate) {
    AdsController& controller = StartedController();
    int first = 0, second = 0;
    EventList a, b;
    a.Listen([&] { ++first; });
    b.Listen([&] { ++second; });

    // Delivers the reward event three times without delay. The show must still pay once and log
    // once.
    ads.ScriptNextEvent(AdEvent::RewardEarned, EventScript{3, std::chrono::milliseconds(0)});
    controller.WatchVideoFunc(a);
    Seconds(4.1);
    CloseAd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(log.Count("User earned Reward ad reward: 10"), 1);

    // The next show's reward is held back past its close and past the start of another flow.
    Seconds(0.5);
    // One delivery, held back by six seconds, so b's reward arrives long after its ad has closed.
    ads.ScriptNextEvent(AdEvent::RewardEarned, EventScript{1, std::chrono::milliseconds(6000)});
    controller.WatchVideoFunc(b);
    Seconds(4.1);
    CloseAd();
    Seconds(0.5);
    controller.WatchVideoFunc(a);  // stores its listeners while b's reward is still on its way
    Seconds(3.1);
    ASSERT_TRUE(ads.IsFullScreenAdOpen());
    // By now 0.1 + 0.5 + 3.1 = 3.7 seconds have passed since b's ad was closed, which is short of
    // the six. Another 3 make 6.7, and the reward must have arrived.
    EXPECT_EQ(second, 0);
    Seconds(3);
    // The late reward arrives while a's video is open and a's listeners are the ones stored last.
    // It still goes to b, because a reward belongs to the flow that showed its ad.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    CloseAd();
    // Closing a's own video pays a its second reward and leaves b at one.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

TEST_F(FullScreenAdsTest, TheGameIsSilentWhileAFullScreenAdIsOpenAndItsSoundComesBackAsItWas) {
    AdsController& controller = StartedController();
    MasterVolume::SetVolume(0.6f);
    controller.ShowInterstitial1();
    // The controller counts the ad as open from the show call on, before a frame has run; the
    // volume is checked a little later, when the SDK's events have had time to arrive.
    EXPECT_TRUE(controller.IsFullScreenAdOpen());
    Seconds(0.1);
    EXPECT_EQ(MasterVolume::volume(), 0);
    CloseAd();
    EXPECT_FLOAT_EQ(MasterVolume::volume(), 0.6f);
    EXPECT_FALSE(controller.IsFullScreenAdOpen());

    // Paused (volume 0) before the ad: still 0 after it. A volume the game set meanwhile stays.
    Seconds(0.5);
    // The remembered volume can itself be 0, and the close must bring back that value rather than
    // full volume.
    MasterVolume::SetVolume(0);
    controller.ShowRewaredVideo();
    Seconds(0.1);
    CloseAd();
    EXPECT_EQ(MasterVolume::volume(), 0);
    Seconds(0.5);
    MasterVolume::SetVolume(1);
    controller.ShowInterstitial2();
    Seconds(0.1);
    // Set while the ad is open, after the game was silenced. The close must leave 0.3 alone and
    // not go back to the 1 from before the ad.
    MasterVolume::SetVolume(0.3f);
    CloseAd();
    EXPECT_FLOAT_EQ(MasterVolume::volume(), 0.3f);
}

// The failed-to-show and paid messages of both kinds of full-screen slot.
TEST_F(FullScreenAdsTest, FailedToShowAndPaidEventsOfBothKindsOfSlotAreLoggedAndReachTheirLists) {
    AdsController& controller = StartedController();
    int failedToShow = 0;
    controller.OnAdFailedToShowEvent.Listen([&] { ++failedToShow; });

    controller.ShowInterstitial1();
    // Calls the handle directly instead of ShowInterstitial2, so that the SDK itself refuses the
    // show and sends the failed-to-show event.
    controller.interstitial2->Show();  // over the open ad: refused
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("Interstitial ad received a paid event. (currency: USD, value: 2500", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Interstitial ad failed to show.", LogLevel::Info));
    EXPECT_EQ(failedToShow, 0);  // the interstitial's failure invokes no list
    CloseAd();

    controller.ShowRewaredVideo();
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("Rewarded ad received a paid event. (currency: USD, value: 2500", LogLevel::Info));
    CloseAd();
    Seconds(0.5);
    controller.ShowInterstitial2();
    controller.ShowRewaredVideo();  // over the open interstitial: refused
    Seconds(0.1);
    EXPECT_TRUE(log.Contains("Reward ad failed to show with error: Another full-screen ad is already showing. "
                             "(code 6, AnotherAdShowing)",
                             LogLevel::Info));
    // Of the two refusals just the rewarded one reaches this list, so the count is 1 and not 2.
    EXPECT_EQ(failedToShow, 1);
    CloseAd();
    // A refused show must leave nothing behind: once the last ad is closed, no ad counts as open
    // and the volume is back at 1.
    EXPECT_FALSE(controller.IsFullScreenAdOpen());
    EXPECT_EQ(MasterVolume::volume(), 1);
}

}  // namespace
