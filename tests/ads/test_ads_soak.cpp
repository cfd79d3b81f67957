// Thousands of randomised SDK outcomes against the ads controller, on the SDK's real worker thread
// and real clock with latencies of a few milliseconds, so that events race the main thread: fills
// and failures, shows, closes, duplicated and late events, network drops, pauses, reward buttons
// and scene loads through the scene loader, with closes arriving while scenes switch. Afterwards
// every slot must still fill when asked. Meant to run under the thread sanitizer too.
#include <chrono>
#include <iterator>
#include <random>
#include <thread>

#include "AdsFixture.h"
#include "CodeScenes.h"
#include "ads/InitializeAds.h"
#include "ads/NativeBanner.h"
#include "ads/WatchVideo.h"
#include "platform/ui/Button.h"

namespace {

using namespace std::chrono_literals;

AdsSdkSettings Hostile() {
    AdsSdkSettings settings;
    settings.seed = 20240611;
    settings.fillRate = 0.6;
    settings.networkErrorRate = 0.15;
    settings.internalErrorRate = 0.1;
    settings.initLatency = 1ms;
    settings.loadLatency = 0ms;
    settings.loadLatencyJitter = 4ms;
    settings.eventLatency = 1ms;
    settings.autoCloseAfter = 3ms;
    return settings;
}

class AdsSoakTest : public AdsFixture {
public:
    AdsSoakTest() : AdsFixture(Hostile(), SdkClock::RealTime()), code(scenes) {
        code.Add("Main", [](Scene& scene) {
            Screen(scene, false);
            SceneObject& button = scene.CreateObject("Reward");
            button.Attach<Button>();
            button.Attach<WatchVideo>().RewadFunction.AddListener([] {});
        });
        code.Add("levels", [](Scene& scene) { Screen(scene, true); });
        code.Add("1", [](Scene& scene) {
            Loader(scene);
            scene.CreateObject("Init").Attach<InitializeAds>();
        });
        engine.SetSceneSource(&code);
    }

    // A frame of real time: the worker delivers whatever falls due meanwhile.
    void RealFrame() {
        std::this_thread::sleep_for(200us);
        engine.RunFrame(kFrame);
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(1ms);
            ads.WaitUntilIdle();
            engine.RunFrame(kFrame);
        }
    }

    CodeScenes code;

private:
    static void Loader(Scene& scene) {
        SceneLoader& loader = scene.CreateObject("Loader").Attach<SceneLoader>();
        loader.scenes = {"Main", "levels", "1"};
        loader.minimumSeconds = 0.05f;
    }
    static void Screen(Scene& scene, bool bottomright) {
        Loader(scene);
        SceneObject& screen = scene.CreateObject("Screen");
        screen.SetActive(false);
        screen.Attach<NativeBanner>().bottomright = bottomright;
        screen.SetActive(true);
    }
};

TEST_F(AdsSoakTest, RandomOutcomesNeverCrashAndLeaveNoSlotStuck) {
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    AdsController* controller = AdsController::Instance();
    ASSERT_NE(controller, nullptr);
    const char* const sceneNames[] = {"Main", "levels", "1"};
    const AdEvent hostileEvents[] = {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Closed, AdEvent::RewardEarned,
                                     AdEvent::Opening, AdEvent::FailedToShow};
    std::mt19937 random(7);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    EventList rewards;
    int earned = 0;
    rewards.AddListener([&] { ++earned; });

    int sceneSwitches = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        for (int action = static_cast<int>(random() % 4); action > 0; --action) {
            switch (random() % 16) {
                case 0: controller->ShowInterstitial1(); break;
                case 1: controller->ShowInterstitial2(); break;
                case 2: controller->ShowRewaredVideo(); break;
                case 3: controller->IsRewaredVideo(); break;
                case 4: controller->WatchVideoFunc(rewards); break;
                case 5: controller->ShowWatchVideoAD(AdsController::kPrimaryNetworkName); break;
                case 6: controller->ShowBannerNative(); break;
                case 7: controller->HideBannerNative(); break;
                case 8: controller->SetBannerPosition(static_cast<AdPosition>(random() % 7)); break;
                case 9: ads.CloseFullScreenAd(); break;
                case 10:
                    if (SceneObject* reward = engine.activeScene().FindPath("Reward")) reward->FindComponent<Button>()->Click();
                    break;
                case 11:
                    if (chance(5)) SceneLoader::LoadThroughLoader(sceneNames[random() % 3]);
                    break;
                case 12:
                    if (chance(10)) engine.RequestLoad(sceneNames[random() % 3]);
                    break;
                case 13:
                    if (chance(10))
                        os.SetNetworkReachability(chance(70) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                             : NetworkReachability::NotReachable);
                    break;
                case 14:
                    ads.ScriptNextEvent(hostileEvents[random() % std::size(hostileEvents)],
                                        chance(50) ? EventScript{2, 0ms} : EventScript{1, std::chrono::milliseconds(random() % 8)});
                    break;
                case 15:
                    if (chance(10)) engine.SetTimeScale(chance(50) ? 0.0f : 1.0f);
                    break;
            }
        }
        const Scene* before = &engine.activeScene();
        RealFrame();
        sceneSwitches += &engine.activeScene() != before;
    }

    // Quiet again: online, running, nothing open; then every slot must fill when asked.
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.SetTimeScale(1);
    Settle(100);
    for (int i = 0; i < 40; ++i) ads.ScriptNextLoad(LoadOutcome::Fill, 1ms);
    ASSERT_TRUE(controller->isAdsSdkInitialized);
    controller->HideBannerNative();
    controller->ShowInterstitial1();
    controller->ShowInterstitial2();
    controller->ShowRewaredVideo();
    Settle(100);
    controller->ShowBanner();
    EXPECT_TRUE(controller->interstitial1 && controller->interstitial1->IsLoaded());
    EXPECT_TRUE(controller->interstitial2 && controller->interstitial2->IsLoaded());
    EXPECT_TRUE(controller->rewardedAd && controller->rewardedAd->IsLoaded());
    EXPECT_TRUE(controller->showBannerAdBG);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    EXPECT_LE(ads.LiveBannerViewCount(), 2);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);

    const int answers = log.Count("ad loaded.") + log.Count("failed to load");
    EXPECT_GT(answers, 2000) << "the soak asked too little of the SDK";
    EXPECT_GT(earned, 0);
    EXPECT_GT(sceneSwitches, 50);
}

}  // namespace
