// The ads controller's core: the singleton, the first frame (eligibility, "isAdsPlay", SDK
// start-up), the start-up request sequence and the gates every slot operation applies.
#include <functional>
#include <thread>
#include <vector>

#include "AdsFixture.h"
#include "ads/AdsDeployment.h"
#include "platform/ui/Text.h"

namespace {

using AdsControllerTest = AdsFixture;

// The game time at which each slot's handle first appears.
struct RequestTimes {
    // Minus one means not seen yet. Game time does not go below zero, so a slot that never appears
    // keeps a value that fails the spacing test.
    double banner = -1, interstitial1 = -1, interstitial2 = -1, rewarded = -1, native = -1;
};

TEST_F(AdsControllerTest, InstanceMakesTheTemplateOnceAndKeepsItAcrossSceneLoads) {
    AdsController* first = AdsController::Instance();
    ASSERT_NE(first, nullptr);
    // A second call must hand back the same pointer; the root count below shows that it left no
    // second copy behind either.
    EXPECT_EQ(AdsController::Instance(), first);
    // The controller lives in the persistent scene, so unloading the active scene does not take it
    // away.
    EXPECT_EQ(first->sceneObject().scene(), &engine.persistentScene());
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);

    // The template's scene objects come along, with the overlay's label.
    ASSERT_TRUE(first->_LoadingScreen);
    // The overlay starts inactive. The reward flow switches it on, which later tests use as the
    // sign that a flow has started.
    EXPECT_FALSE(first->_LoadingScreen->activeFlag());
    // The label is looked up on the overlay's first child, so the order of children in the
    // template matters here.
    EXPECT_NE(first->_LoadingScreen->transform().GetChild(0)->sceneObject().FindComponent<Text>(), nullptr);
    EXPECT_TRUE(first->_CPBannerAd);
    EXPECT_TRUE(first->_CPNativeAd);
    EXPECT_TRUE(first->TestAD);
    EXPECT_NE(first->tex, nullptr);
}

TEST_F(AdsControllerTest, ALaterControllerDestroysItselfAndTheFirstKeepsItsSlots) {
    AdsController& first = StartedController();
    // A borrowed pointer, kept just to compare identity later: a slot that was requested again
    // would hold another address.
    BannerView* banner = first.bannerView.get();
    SceneObject& copy = engine.CreateObject("Copy");
    copy.Attach<AdsController>();
    // The frames give the copy the chance to start, notice the first controller and be removed
    // before the scene is searched for it.
    Frames(2);

    EXPECT_EQ(AdsController::Instance(), &first);
    EXPECT_EQ(engine.activeScene().FindPath("Copy"), nullptr);
    EXPECT_EQ(first.bannerView.get(), banner);
    // One start gives two lines, one per thread. If the copy had started the SDK as well, there
    // would be four.
    EXPECT_EQ(log.Count("Initialization complete."), 2);  // the SDK started once, logged on both threads
}

TEST_F(AdsControllerTest, InstanceFindsAControllerPlacedInTheScene) {
    SceneObject& placed = engine.CreateObject("Ads");
    AdsController& controller = placed.Attach<AdsController>();
    // Clearing the registration forces Instance() to search for a controller instead of returning
    // the remembered one.
    AdsController::_instance = Ref<AdsController>();  // as if the registration were lost
    EXPECT_EQ(AdsController::Instance(), &controller);
    // The count stays at one, so finding the placed controller did not also spawn the template
    // beside it.
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(AdsControllerTest, WithoutTheTemplateInstanceLogsAndReturnsNothing) {
    // A source in which every lookup fails. BuildResource throws, so Instance() has to turn the
    // exception into a log line and a null result.
    class NoResources : public SceneSource {
    public:
        int BuildIndexOf(std::string_view) const override { return -1; }
        std::string NameAtBuildIndex(int) const override { return {}; }
        void BuildScene(std::string_view, Scene&) override { throw std::runtime_error("no scenes"); }
        SceneObject& BuildResource(std::string_view, Scene&) override { throw std::runtime_error("no such resource"); }
    } none;
    engine.SetSceneSource(&none);
    EXPECT_EQ(AdsController::Instance(), nullptr);
    // The end of the message is the text of the exception thrown by BuildResource above, so the
    // cause reaches the log.
    EXPECT_TRUE(log.Contains("Cannot spawn 'AdsController': no such resource", LogLevel::Error));
    // The engine holds a plain pointer to `none`, a local of this test. The fixture's source goes
    // back before that object ends.
    engine.SetSceneSource(&scenes);
}

TEST_F(AdsControllerTest, StartUpLogsOnBothThreadsAndRequestsEverySlotInSteadyGameTimeSteps) {
    AdsController& controller = Controller();
    // Filled by the listener without a lock, which is sound just because the listener runs on the
    // main thread, as the end of the test checks.
    std::vector<std::thread::id> loadedOn;
    controller.OnAdLoadedEvent.Listen([&] { loadedOn.push_back(std::this_thread::get_id()); });
    double initialisedAt = -1;
    RequestTimes at;
    // Keeps the first time a condition holds. Once `when` is zero or more, later frames no longer
    // change it.
    auto note = [&](double& when, bool present) {
        if (when < 0 && present) when = engine.time().time;
    };
    // At 1/60 s a frame this is 2.5 s: 0.25 s of start-up and five steps of 0.3 s make 1.75 s, and
    // the rest leaves room for frame rounding and the loads.
    for (int frame = 0; frame < 150; ++frame) {
        Frame();
        note(initialisedAt, controller.isAdsSdkInitialized);
        note(at.banner, controller.bannerView != nullptr);
        note(at.interstitial1, controller.interstitial1 != nullptr);
        note(at.interstitial2, controller.interstitial2 != nullptr);
        note(at.rewarded, controller.rewardedAd != nullptr);
        note(at.native, controller.bannerViewNative != nullptr);
    }
    // Slightly below 0.25 so that rounding in the summed frame times cannot fail the test.
    ASSERT_GT(initialisedAt, 0.24);  // the SDK's 250 ms start-up
    const double step = 0.3, frame = 1.0 / 60;
    double previous = initialisedAt;
    for (double when : {at.banner, at.interstitial1, at.interstitial2, at.rewarded, at.native}) {
        // The wait ends on a frame boundary, so a step may run up to one frame long. 0.3 s is 18
        // frames: gaps of 18 or 19 frames pass, 20 frames (0.333 s) fail. The 1e-6 absorbs
        // rounding in the summed times.
        EXPECT_GE(when - previous, step - 1e-6);
        EXPECT_LT(when - previous, step + frame + 1e-6);
        // Measuring from the slot before also fixes the order: a slot that came early, or was left
        // at -1, gives a negative gap.
        previous = when;
    }

    // The native banner is hidden at once and the banner shown with its background.
    EXPECT_FALSE(controller.showNativeAdBG);
    // Both banners have loaded by now, so this shows which of the two has the screen when the
    // sequence is over.
    EXPECT_TRUE(controller.showBannerAdBG);
    EXPECT_EQ(log.Count("Initialization complete."), 2);
    // The lines are looked for in no particular order. The paid event is matched up to its value,
    // which is why its parenthesis stays open.
    for (const char* line : {"Banner ad loaded.", "Height50", "Width320", "Interstitial ad loaded.", "Reward ad loaded.",
                             "Nativebanner ad loaded.", "Height :250", "Width :300",
                             "Banner ad received a paid event. (currency: USD, value: 2500"})
        EXPECT_TRUE(log.Contains(line, LogLevel::Info)) << line;
    EXPECT_EQ(controller.height, 50);
    EXPECT_EQ(controller.Native_width, 300);
    // Five loads, every listener call on the main thread.
    ASSERT_EQ(loadedOn.size(), 5u);
    // An empty list would pass this loop, so the number of loads is asserted first.
    for (auto id : loadedOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdsControllerTest, TheStartUpRequestSequenceHaltsWhileTheTimeScaleIsZero) {
    AdsController& controller = Controller();
    while (!controller.isAdsSdkInitialized) Frame();
    // The scale is set to zero after the SDK has answered, so what halts is the wait before the
    // first request and not the start-up.
    engine.SetTimeScale(0);
    // Five seconds of frames would cover the whole 1.5 s sequence if its waits ran on unscaled
    // time.
    Seconds(5);
    EXPECT_EQ(controller.bannerView, nullptr);
    engine.SetTimeScale(1);
    // Long enough for one step of 0.3 s and too short for two, so the banner is there and the
    // first interstitial is not.
    Seconds(0.35);
    EXPECT_NE(controller.bannerView, nullptr);
    EXPECT_EQ(controller.interstitial1, nullptr);
    engine.SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(controller.interstitial1, nullptr);
    engine.SetTimeScale(1);
    // About 0.05 s of the second step had passed before the halt. The four remaining steps need at
    // most 1.2 s, so the last slot is requested within this time.
    Seconds(1.5);
    EXPECT_NE(controller.bannerViewNative, nullptr);
}

// API level, memory, model: whether the device may show ads.
struct DeviceCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // just letters, digits or underscores.
    const char* name;
    int apiLevel;
    int memoryMb;
    const char* model;
    bool eligible;
};

// Each row runs as a test of its own with a new fixture, so operating system settings do not carry
// over from one device to the next.
class DeviceExclusionTest : public AdsFixture, public ::testing::WithParamInterface<DeviceCase> {};

// The table pins this rule: at API level 27 a device is excluded when it has less than 600 MB or
// its model is on the list, and at the levels 26, 28 and 30 neither counts. With level 27, 599 MB
// is refused and 600 MB allowed; with level 28, 512 MB is allowed.
TEST_P(DeviceExclusionTest, DecidesFromTheApiLevelTheMemoryAndTheList) {
    const DeviceCase& c = GetParam();
    os.SetApiLevel(c.apiLevel);
    os.SetSystemMemorySizeMb(c.memoryMb);
    os.SetDeviceModel(c.model);
    // The component is attached directly so that its list can be filled before the first frame, in
    // which the decision is made.
    AdsController& controller = engine.CreateObject("Ads").Attach<AdsController>();
    controller.ExculdeDevicesList = {"SM-J260F", "Redmi Go"};
    Frame();
    EXPECT_EQ(controller._API_Level, std::to_string(c.apiLevel));
    EXPECT_EQ(controller.DeviceModel, c.model);
    EXPECT_EQ(controller.DeviceInculdeExculde_Flag, c.eligible);
}

// The rows come in pairs around the limits, changing one input at a time: 599 against 600 MB,
// level 27 against 28, and a listed model against the same letters in lower case, which does not
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceExclusionTest,
    ::testing::Values(DeviceCase{"Level27LowMemory", 27, 512, "Phone", false},
                      DeviceCase{"Level27JustBelow600", 27, 599, "Phone", false},
                      DeviceCase{"Level27At600", 27, 600, "Phone", true},
                      DeviceCase{"Level28LowMemory", 28, 512, "Phone", true},
                      DeviceCase{"Level27Listed", 27, 4096, "SM-J260F", false},
                      DeviceCase{"Level27ListedOtherCase", 27, 4096, "sm-j260f", true},
                      DeviceCase{"Level26Listed", 26, 4096, "Redmi Go", true},
                      DeviceCase{"Level30ListedLowMemory", 30, 256, "Redmi Go", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsControllerTest, TestModeKeepsTheConfiguredApiLevelAndUsesTheSampleIdentifiers) {
    // The device reports 30 while the controller is set to "27" below. The two differ so that the
    // result shows which one was used.
    os.SetApiLevel(30);
    os.SetSystemMemorySizeMb(512);
    AdsController& controller = engine.CreateObject("Ads").Attach<AdsController>();
    controller.TestAD = true;
    controller._API_Level = "27";
    controller.BannerID = "sim-unit/1111111111111111/1111111111";
    Frame();
    EXPECT_EQ(controller._API_Level, "27");
    // Follows from the configured level: 27 with 512 MB is below the 600 MB limit. The device's
    // own level 30 would have been eligible.
    EXPECT_FALSE(controller.DeviceInculdeExculde_Flag);
    // The identifier set above is overwritten in the first frame. The banner and the native banner
    // share one sample unit.
    EXPECT_EQ(controller.BannerID, ads.settings().testBannerUnitId);
    EXPECT_EQ(controller.NativeBannerID, ads.settings().testBannerUnitId);
    EXPECT_EQ(controller.Interstitial2ID, ads.settings().testInterstitialUnitId);
    EXPECT_EQ(controller.RewardedVideoID, ads.settings().testRewardedUnitId);
}

TEST_F(AdsControllerTest, ABrokenJavaBridgeEndsTheFirstFrameAndReleasesTheClassHandle) {
    os.javaBridge().SetFailing(true);
    AdsController& controller = engine.CreateObject("Ads").Attach<AdsController>();
    Frame();
    // Exactly one error: the exception leaves the first frame once and is not raised again in
    // later frames.
    EXPECT_EQ(log.CountAt(LogLevel::Error), 1);
    // The class handle was opened before the call failed, so the count shows that it is given back
    // on the error path too.
    EXPECT_EQ(os.javaBridge().openHandleCount(), 0);
    // The key is created after the bridge has been read, so a first frame that ends early leaves
    // no trace in the preferences.
    EXPECT_FALSE(prefs.HasKey("isAdsPlay"));
    // Four times the usual 250 ms start-up; an SDK that had been asked to start would have
    // answered by now.
    Seconds(1);
    EXPECT_FALSE(controller.isAdsSdkInitialized);
}

TEST_F(AdsControllerTest, TheAdsSwitchIsCreatedWithZeroOnceAndNeverChanged) {
    Controller();
    Frame();
    EXPECT_TRUE(prefs.HasKey("isAdsPlay"));
    EXPECT_EQ(prefs.GetInt("isAdsPlay"), 0);

    // A later run finds the key and leaves it as it is.
    engine.UnloadAll();
    ResetAdsState();
    // Three is neither the value written on creation nor the 1 that other tests use, so a rewrite
    // of any kind would show.
    prefs.SetInt("isAdsPlay", 3);
    AdsController& again = Controller();
    Frame();
    EXPECT_EQ(prefs.GetInt("isAdsPlay"), 3);
    EXPECT_TRUE(again.IsAdsRemove());
}

TEST_F(AdsControllerTest, InternetAvailabilityIsReadAnewOnEveryCall) {
    AdsController& controller = Controller();
    // The calls follow each other without a frame between them, so a value remembered once per
    // frame would fail here.
    EXPECT_TRUE(controller.IsInternetAvailable());
    os.SetNetworkReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(controller.IsInternetAvailable());
    os.SetNetworkReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(controller.IsInternetAvailable());
}

TEST_F(AdsControllerTest, TheSceneLoaderHidesTheNativeBannerBeforeItSwitches) {
    AdsController& controller = StartedController();
    // The hook must be set before it is called directly below; the test needs no real scene
    // switch.
    ASSERT_TRUE(SceneLoader::beforeSwitch);
    controller.ShowBannerNative();
    ASSERT_TRUE(controller.showNativeAdBG);
    SceneLoader::beforeSwitch();
    EXPECT_FALSE(controller.showNativeAdBG);
    // Hiding the native banner also brings the normal banner back, so the two take turns on the
    // screen.
    EXPECT_TRUE(controller.showBannerAdBG);
    EXPECT_FALSE(controller._CPBannerAd->activeFlag());
}

// ---- the gates ----

enum class Gate { SdkNotInitialised, AdsSwitchedOff, DeviceExcluded, Offline };

struct GateRow {
    const char* operation;
    // Puts the slots into the state the operation changes.
    std::function<void(AdsController&)> prepare;
    // Calls the operation; true when it had its effect.
    std::function<bool(AdsController&, AdsSdk&)> run;
    // Per gate, in the order of Gate: whether the effect still happens with that gate closed.
    std::vector<bool> effectWithGateClosed;
};

std::vector<GateRow> GateRows() {
    // For operations that already find what they need once every slot is loaded and the banner is
    // showing.
    auto nothing = [](AdsController&) {};
    return {
        {"ShowBanner",
         [](AdsController& c) {
             // Hides the view and clears the flag by hand, so this row does not depend on
             // HideBanner, which has its own row.
             c.bannerView->Hide();
             c.showBannerAdBG = false;
         },
         [](AdsController& c, AdsSdk&) {
             c.ShowBanner();
             return c.showBannerAdBG;
         },
         {false, false, false, false}},
        {"HideBanner", nothing,
         [](AdsController& c, AdsSdk&) {
             c.HideBanner();
             return !c.showBannerAdBG;
         },
         {false, false, false, false}},
        {"ShowInterstitial1", nothing,
         [](AdsController& c, AdsSdk& ads) {
             c.ShowInterstitial1();
             // The effect is read from the SDK and not from the controller: an ad is really open,
             // whatever the controller believes.
             return ads.IsFullScreenAdOpen();
         },
         {false, false, false, false}},
        {"ShowInterstitial2", nothing,
         [](AdsController& c, AdsSdk& ads) {
             c.ShowInterstitial2();
             return ads.IsFullScreenAdOpen();
         },
         {false, false, false, false}},
        {"ShowBannerNative", nothing,
         [](AdsController& c, AdsSdk&) {
             c.ShowBannerNative();
             return c.showNativeAdBG;
         },
         {false, false, false, false}},
        {"HideBannerNative", [](AdsController& c) { c.ShowBannerNative(); },
         [](AdsController& c, AdsSdk&) {
             c.HideBannerNative();
             return !c.showNativeAdBG;
         },
         // The native hide tests neither the network nor "isAdsPlay": no banner stays up with ads off.
         {false, true, false, true}},
        {"ShowRewaredVideo", nothing,
         [](AdsController& c, AdsSdk& ads) {
             c.ShowRewaredVideo();
             return ads.IsFullScreenAdOpen();
         },
         {false, true, false, false}},  // the rewarded video ignores "isAdsPlay"
        {"IsRewaredVideo", nothing, [](AdsController& c, AdsSdk&) { return c.IsRewaredVideo(); },
         {false, true, true, false}},
        {"isRewaredVideo", nothing, [](AdsController& c, AdsSdk&) { return c.isRewaredVideo(); },
         {false, true, true, false}},
    };
}

// Closes one gate and leaves the other three alone, so a refused operation can be traced to that
// gate.
void Close(AdsController& c, Gate gate, HeadlessOs& os, MemoryPreferences& prefs) {
    switch (gate) {
        case Gate::SdkNotInitialised: c.isAdsSdkInitialized = false; break;
        case Gate::AdsSwitchedOff: prefs.SetInt("isAdsPlay", 1); break;
        case Gate::DeviceExcluded: c.DeviceInculdeExculde_Flag = false; break;
        case Gate::Offline: os.SetNetworkReachability(NetworkReachability::NotReachable); break;
    }
}

TEST_F(AdsControllerTest, EachOperationAppliesItsGatesAndShowsCrossPromotionWhenTheNativeCannotShow) {
    AdsController& controller = StartedController();
    // The order must be that of Gate, since the index also picks the column in
    // effectWithGateClosed.
    const Gate gates[] = {Gate::SdkNotInitialised, Gate::AdsSwitchedOff, Gate::DeviceExcluded, Gate::Offline};
    for (const GateRow& row : GateRows()) {
        {
            SCOPED_TRACE(std::string(row.operation) + " with every gate open");
            row.prepare(controller);
            // The operation must work with the gates open; otherwise a false result below would
            // say nothing about the closed gate.
            EXPECT_TRUE(row.run(controller, ads));
        }
        for (size_t g = 0; g < std::size(gates); ++g) {
            SCOPED_TRACE(std::string(row.operation) + " with gate " + std::to_string(g) + " closed");
            // Back to every slot loaded and the banner showing.
            ads.CloseFullScreenAd();
            // Time for the close to be delivered and for the used slot to load again, so that the
            // next show is not refused for want of an ad.
            Seconds(0.5);
            controller.HideBannerNative();
            // Prepared before the gate closes, because preparation can pass through the same
            // gates: HideBannerNative is prepared with ShowBannerNative, which any closed gate
            // would stop.
            row.prepare(controller);
            Close(controller, gates[g], os, prefs);
            EXPECT_EQ(row.run(controller, ads), row.effectWithGateClosed[g]);
            // Whichever gate stopped the native banner, both cross-promotion images must stand in
            // for it.
            if (std::string(row.operation) == "ShowBannerNative") {
                EXPECT_TRUE(controller._CPBannerAd->activeFlag());
                EXPECT_TRUE(controller._CPNativeAd->activeFlag());
            }
            // All four gates are opened again whichever one was closed, so no row depends on the
            // one before it.
            controller.isAdsSdkInitialized = true;
            controller.DeviceInculdeExculde_Flag = true;
            prefs.SetInt("isAdsPlay", 0);
            os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        }
    }
}

// Requests test the SDK, the device and the network, never "isAdsPlay".
struct RequestCase {
    const char* name;
    // Receives the fixture so that it can change the system or the preferences before the
    // controller's first frame.
    std::function<void(AdsFixture&)> setup;
    bool requested;
};

class StartUpRequestTest : public AdsFixture, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(StartUpRequestTest, RequestsOnlyWhenTheSdkTheDeviceAndTheNetworkAllow) {
    // Must come before StartedController(), because the first frame already decides on the device
    // and starts the SDK.
    GetParam().setup(*this);
    AdsController& controller = StartedController();
    // One expected value serves all five slots: a condition either lets every request through or
    // stops them all.
    for (bool present : {controller.bannerView != nullptr, controller.bannerViewNative != nullptr,
                         controller.interstitial1 != nullptr, controller.interstitial2 != nullptr,
                         controller.rewardedAd != nullptr})
        EXPECT_EQ(present, GetParam().requested);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpRequestTest,
    ::testing::Values(RequestCase{"EverythingAllows", [](AdsFixture&) {}, true},
                      RequestCase{"AdsSwitchedOff", [](AdsFixture& f) { f.prefs.SetInt("isAdsPlay", 1); }, true},
                      RequestCase{"Offline",
                                  [](AdsFixture& f) { f.os.SetNetworkReachability(NetworkReachability::NotReachable); },
                                  false},
                      RequestCase{"Excluded",
                                  [](AdsFixture& f) {
                                      f.os.SetSystemMemorySizeMb(512);
                                      // Creates the controller ahead of its first frame. The
                                      // template is in test mode, so this "27" is kept, and with
                                      // 512 MB it excludes the device. StartedController() then
                                      // goes on with the same controller.
                                      f.Controller()._API_Level = "27";
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsControllerTest, WithoutTheSdkStartingNothingIsRequestedAndTheNativeFallsBackToCrossPromotion) {
    AdsController& controller = Controller();
    Frame();  // the first frame asks the SDK to start; its answer is 250 ms away
    controller.ShowInterstitial2();
    EXPECT_FALSE(controller.IsRewaredVideo());
    controller.ShowBannerNative();
    EXPECT_TRUE(controller._CPBannerAd->activeFlag());
    EXPECT_TRUE(controller._CPNativeAd->activeFlag());
    // Neither message may appear: the SDK gate returns before the slot is looked at, so this
    // differs from an ad that has not loaded.
    EXPECT_FALSE(log.Contains("Interstitial ad is not ready yet."));
    EXPECT_FALSE(log.Contains("Rewarded ad is not ready yet."));
}

// Buttons and event lists of scene data bind these; the event list argument is passed whole.
TEST_F(AdsControllerTest, SceneDataCanBindTheRewardedAndStartUpOperationsWithAnEventListArgument) {
    AdsController& controller = StartedController();
    const ComponentType* type = registry.Find("AdsController");
    ASSERT_NE(type, nullptr);
    // The names are compared letter for letter, and the two spellings that differ in their first
    // letter are separate operations.
    for (const char* name : {"ShowRewardsVideo", "InitializeFullScreenAds", "IsRewaredVideo", "isRewaredVideo",
                             "WatchVideoFunc"})
        EXPECT_TRUE(type->operations.contains(name)) << name;

    int rewards = 0;
    auto listeners = std::make_shared<EventList>();
    listeners->Listen([&] { ++rewards; });
    type->operations.at("WatchVideoFunc")(controller, Argument(std::shared_ptr<const EventList>(listeners)));
    EXPECT_TRUE(controller._LoadingScreen->activeFlag());  // the flow started
    // The flow waits before it shows the ad; after 4.1 s the ad is open, which the successful
    // close on the next line proves.
    Seconds(4.1);
    ASSERT_TRUE(ads.CloseFullScreenAd());
    Seconds(0.5);
    // The listener runs once, after the close has been delivered; starting the flow alone pays
    // nothing.
    EXPECT_EQ(rewards, 1);

    type->operations.at("ShowRewardsVideo")(controller, Argument(std::shared_ptr<const EventList>(listeners)));
    EXPECT_TRUE(controller._LoadingScreen->activeFlag());  // the timed sequence runs
}

// --ads-test-mode 0: the real-identifier path, with the device's own API level.
TEST_F(AdsControllerTest, TheDeploymentCanSwitchTestModeOffSoTheDeviceApiLevelDecides) {
    AdsDeployment deployment;
    deployment.testMode = false;
    // Registered before the controller is made, so that the setting is there when the first frame
    // reads it.
    engine.SetService<AdsDeployment>(&deployment);
    os.SetApiLevel(27);
    os.SetDeviceModel("SM-J260F");
    AdsController& controller = Controller();
    Frame();
    EXPECT_FALSE(controller.TestAD);
    // The value comes from the device, where test mode would have kept the configured one.
    EXPECT_EQ(controller._API_Level, "27");
    EXPECT_FALSE(controller.DeviceInculdeExculde_Flag);
    EXPECT_TRUE(log.Contains("This device shows no ads: SM-J260F, API level 27"));
    // Test mode would have put the sample unit here; with it off, the identifier stays as the
    // template has it.
    EXPECT_EQ(controller.BannerID, "sim-unit/5821904731946612/2093746158");  // the template's own
}

struct StartupCase {
    const char* name;
    AdsSdkSettings::Startup startup;
};

class FailedStartupTest : public AdsFixture, public ::testing::WithParamInterface<StartupCase> {
public:
    // Static because the constructor calls it to build the argument for its base class, before any
    // part of the fixture exists.
    static AdsSdkSettings Settings(AdsSdkSettings::Startup startup) {
        AdsSdkSettings settings = FixedLatencies();
        settings.startup = startup;
        return settings;
    }
    // The parameter is already set when the test framework constructs the fixture, so it can be
    // read here.
    FailedStartupTest() : AdsFixture(Settings(GetParam().startup)) {}
};

TEST_P(FailedStartupTest, TheGameGoesOnWithoutAdsAndWithCrossPromotion) {
    AdsController& controller = Controller();
    // Twelve times the normal start-up, so the missing answer is not just a late one.
    Seconds(3);
    EXPECT_FALSE(controller.isAdsSdkInitialized);
    EXPECT_FALSE(log.Contains("Initialization complete."));
    // No views at all: the request sequence waits for a successful start and does not begin on a
    // failed one.
    EXPECT_EQ(ads.LiveBannerViewCount(), 0);
    controller.ShowBannerNative();
    EXPECT_TRUE(controller._CPNativeAd->activeFlag());
    EXPECT_FALSE(controller.IsRewaredVideo());
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedStartupTest,
                         ::testing::Values(StartupCase{"Fails", AdsSdkSettings::Startup::Fails},
                                           StartupCase{"TimesOut", AdsSdkSettings::Startup::TimesOut}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
