// Randomised hostile play against the ads controller. The first soak runs on the SDK's real worker
// thread and real clock with latencies of a few milliseconds, so that events race the main thread.
// The second plays many short sequences, each from its own seed on the manual clock (so a failing
// seed replays exactly), with every harsh setting of the SDK on, and counts what matters: every
// slot usable afterwards, no reward paid twice, no open ad destroyed. SR_ADS_SOAK_SEEDS=FIRST:COUNT
// picks the seeds (scripts/ads-soak runs 10,000 under the thread sanitizer). Both are meant to run
// under the thread sanitizer too.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <random>
#include <thread>

#include "AdsFixture.h"
#include "CodeScenes.h"
#include "ads/InitializeAds.h"
#include "ads/NativeBanner.h"
#include "ads/WatchVideo.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

namespace {

using namespace std::chrono_literals;

// The rates make refused, failed and filled loads all common, and the latencies span several
// frames of about 0.2 ms, so answers and closes land at changing points between frames.
AdsSdkSettings Hostile() {
    AdsSdkSettings settings;
    settings.seed = 20240611;
    settings.fillRate = 0.6;
    settings.networkErrorRate = 0.15;
    settings.internalErrorRate = 0.1;
    settings.initLatency = 1ms;
    settings.loadLatency = 0ms;
    // Loads take from 0 to about 4 ms, so two requests can be answered in another order than they
    // were made.
    settings.loadLatencyJitter = 4ms;
    settings.eventLatency = 1ms;
    // Open ads close by themselves after about fifteen of the short frames, so a run does not
    // stall behind one ad.
    settings.autoCloseAfter = 3ms;
    return settings;
}

// The three screens both soaks switch between: the menu with a native banner screen and a reward
// button (whose listeners `onReward` makes), the level list with the other corner, and a level.
class SoakScenes {
public:
    SoakScenes(AdsWorld& world, std::function<void(EventList&)> onReward) : code(world.scenes) {
        // The callback is captured by value because the builder runs again whenever this scene is
        // loaded, long after the constructor has returned.
        code.Add("Main", [onReward](Scene& scene) {
            Screen(scene, false);
            SceneObject& button = scene.CreateObject("Reward");
            button.Attach<Button>();
            // The listeners are added to the new button on every build of the scene, since the old
            // button went with its scene.
            onReward(button.Attach<WatchVideo>().RewadFunction);
        });
        code.Add("levels", [](Scene& scene) { Screen(scene, true); });
        code.Add("1", [](Scene& scene) {
            Loader(scene);
            scene.CreateObject("Init").Attach<InitializeAds>();
        });
        // The engine keeps a pointer to `code`, so this object has to stay alive for as long as
        // scenes are loaded.
        world.engine.SetSceneSource(&code);
    }
    // The soaks pick an entry with random() % 3, so the length must stay three and the names must
    // match those registered above.
    static constexpr const char* kNames[] = {"Main", "levels", "1"};

    CodeScenes code;

private:
    static void Loader(Scene& scene) {
        SceneLoader& loader = scene.CreateObject("Loader").Attach<SceneLoader>();
        loader.scenes = {"Main", "levels", "1"};
        // Kept short so that a switch through the loader takes few frames and many fit into a run.
        loader.minimumSeconds = 0.05f;
    }
    static void Screen(Scene& scene, bool bottomright) {
        Loader(scene);
        SceneObject& screen = scene.CreateObject("Screen");
        // The object is inactive while the banner component is attached and its corner is set, so
        // it first becomes active with the right corner.
        screen.SetActive(false);
        screen.Attach<NativeBanner>().bottomright = bottomright;
        screen.SetActive(true);
    }
};

class AdsSoakTest : public AdsFixture {
public:
    // The base is built first, so `*this` is already a usable world when scenes_ registers its
    // scenes. The listener does nothing: this soak counts rewards through its own list.
    AdsSoakTest()
        : AdsFixture(Hostile(), SdkClock::RealTime()),
          scenes_(*this, [](EventList& list) { list.Listen([] {}); }) {}

    // A frame of real time: the worker delivers whatever falls due meanwhile.
    void RealFrame() {
        // The pause lets the SDK's worker run against the main thread; without it ten thousand
        // frames could pass before many answers arrive.
        std::this_thread::sleep_for(200us);
        engine.RunFrame(kFrame);
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(1ms);
            // The worker has finished what was due before the frame runs, so that frame can hand
            // its events to the controller.
            ads.WaitUntilIdle();
            engine.RunFrame(kFrame);
        }
    }

private:
    SoakScenes scenes_;
};

TEST_F(AdsSoakTest, RandomOutcomesNeverCrashAndLeaveNoSlotStuck) {
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    AdsController* controller = AdsController::Instance();
    ASSERT_NE(controller, nullptr);
    const auto& sceneNames = SoakScenes::kNames;
    const AdEvent hostileEvents[] = {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Closed, AdEvent::RewardEarned,
                                     AdEvent::Opening, AdEvent::FailedToShow};
    // The seed fixes the choices but not the timing: the worker runs on the real clock, so two
    // runs can interleave differently.
    std::mt19937 random(7);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    EventList rewards;
    int earned = 0;
    rewards.Listen([&] { ++earned; });

    int sceneSwitches = 0;
    // On average 1.5 actions a frame, so about 15,000 actions in all and over 900 of each of the
    // sixteen kinds.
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
                    // The reward button exists in the menu scene alone, so in the other scenes the
                    // lookup finds nothing and the press is skipped.
                    if (SceneObject* reward = engine.activeScene().FindPath("Reward")) reward->FindComponent<Button>()->Click();
                    break;
                case 11:
                    // The small chances keep scene changes rare: the two kinds together give about
                    // 140 requests in 10,000 frames, enough to pass the limit of 50 switches even
                    // though some requests overtake others.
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
                    // Half the scripts deliver the event twice without delay, and the others
                    // deliver it once but up to 7 ms late, so it can arrive after the state it
                    // belongs to has passed.
                    ads.ScriptNextEvent(hostileEvents[random() % std::size(hostileEvents)],
                                        chance(50) ? EventScript{2, 0ms} : EventScript{1, std::chrono::milliseconds(random() % 8)});
                    break;
                case 15:
                    // A stop lasts until a later draw sets the scale back to one, so requests and
                    // closes also arrive while game time stands still.
                    if (chance(10)) engine.SetTimeScale(chance(50) ? 0.0f : 1.0f);
                    break;
            }
        }
        const Scene* before = &engine.activeScene();
        RealFrame();
        // Compares the scenes around the frame, so this counts switches that took place and not
        // requests for one.
        sceneSwitches += &engine.activeScene() != before;
    }

    // Quiet again: online, running, nothing open; then every slot must fill when asked.
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The random play may have left the scale at zero, and waits that run on game time would then
    // not end.
    engine.SetTimeScale(1);
    Settle(100);
    // More scripted fills than the checks need, so a miss from the random rates cannot be taken
    // for a stuck slot.
    for (int i = 0; i < 40; ++i) ads.ScriptNextLoad(LoadOutcome::Fill, 1ms);
    ASSERT_TRUE(controller->isAdsSdkInitialized);
    controller->HideBannerNative();
    // A show on an empty slot asks for a load, and a show on a loaded one opens the ad, which
    // closes itself and is replaced. Both ways should end with a loaded slot.
    controller->ShowInterstitial1();
    controller->ShowInterstitial2();
    controller->ShowRewaredVideo();
    // At least 100 ms of real time, against 1 ms for a scripted load and 3 ms for an ad to close
    // itself.
    Settle(100);
    controller->ShowBanner();
    EXPECT_TRUE(controller->interstitial1 && controller->interstitial1->IsLoaded());
    EXPECT_TRUE(controller->interstitial2 && controller->interstitial2->IsLoaded());
    EXPECT_TRUE(controller->rewardedAd && controller->rewardedAd->IsLoaded());
    EXPECT_TRUE(controller->showBannerAdBG);
    EXPECT_FALSE(ads.IsFullScreenAdOpen());
    // At most the banner and the native banner; a higher number would mean that replaced views
    // were left behind.
    EXPECT_LE(ads.LiveBannerViewCount(), 2);
    // Many scene loads later there is still one root, so no second controller has settled in the
    // persistent scene.
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
    EXPECT_EQ(log.CountAt(LogLevel::Error), 0);

    // Counts good and bad answers from every slot, as the messages share these endings.
    const int answers = log.Count("ad loaded.") + log.Count("failed to load");
    // Without this the checks above could pass on a run in which hardly anything was requested.
    EXPECT_GT(answers, 2000) << "the soak asked too little of the SDK";
    EXPECT_GT(earned, 0);
    EXPECT_GT(sceneSwitches, 50);
}

// ---- many short hostile sequences, counted ----

// The quiet end of a sequence runs in longer frames: nothing there needs a finer step.
constexpr float kCoarseFrame = 0.05f;

// Starts from the fixed latencies and takes its seed from the caller, so outcomes, delays and
// failures repeat for the same seed.
AdsSdkSettings HarshSdk(uint64_t seed) {
    AdsSdkSettings settings = FixedLatencies();
    settings.seed = seed;
    settings.fillRate = 0.7;
    settings.networkErrorRate = 0.1;
    settings.internalErrorRate = 0.05;
    settings.showFailureRate = 0.1;
    settings.loadLatency = 100ms;
    // A load takes from 100 to about 500 ms, long enough for a scene switch or a network drop to
    // fall within it.
    settings.loadLatencyJitter = 400ms;
    settings.autoCloseAfter = 1500ms;
    settings.bannerRefreshInterval = 2s;
    // Three failures bring on a two-second throttle, so the controller also meets requests that
    // are refused for a while.
    settings.throttleFailures = 3;
    settings.throttleWindow = 2s;
    settings.networkCheckInterval = 50ms;
    settings.adExpiry = 20s;  // ads expire within a sequence
    return settings;
}

// What one sequence did and what it found at the end.
struct SequenceCounts {
    // A frame count of zero tells the caller that the sequence never started, since one that plays
    // has at least 300.
    int frames = 0, presses = 0, sceneSwitches = 0, networkDrops = 0, hostileEvents = 0;
    int rewardedShows = 0, interstitialShows = 0, rewardedCloses = 0;
    int rewardsPaid = 0, rewardsToButtons = 0, repeatedRewardsIgnored = 0, openAdsDestroyed = 0;
    int unusableSlots = 0, errors = 0;
    std::string unusable;  // which slots
    bool openAfterwards = false, mutedAfterwards = false;
};

// Builds a world of its own for each call and leaves by returning counts, so one seed does not
// depend on those played before it.
SequenceCounts PlayHostileSequence(uint64_t seed) {
    AdsWorld world(HarshSdk(seed));
    int rewardsPaid = 0;
    SoakScenes scenes(world, [&](EventList& list) { list.Listen([&] { ++rewardsPaid; }); });
    // Atomic, so the SDK may ask for the network state from another thread while this one changes
    // it.
    std::atomic<bool> online{true};
    world.ads.WatchNetwork([&] { return online.load(); });
    // The SDK and the operating system each have their own view of the network; changing both
    // together keeps them from contradicting each other.
    auto setOnline = [&](bool up) {
        online = up;
        world.os.SetNetworkReachability(up ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable);
    };
    SequenceCounts counts;
    // Both early returns leave `frames` at zero, which the calling test reports as a failure to
    // start.
    if (!world.engine.LoadSceneNow("Main")) return counts;
    AdsController* controller = AdsController::Instance();
    if (!controller) return counts;

    // The seed that drives the SDK also drives the player, so one number is enough to replay a
    // sequence.
    std::mt19937_64 random(seed);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const AdEvent hostileEvents[] = {AdEvent::Loaded, AdEvent::FailedToLoad, AdEvent::Opening, AdEvent::Closed,
                                     AdEvent::RewardEarned, AdEvent::FailedToShow, AdEvent::Paid};
    EventList flowRewards;
    flowRewards.Listen([&] { ++rewardsPaid; });
    // From 300 to 599 frames, which is 5 to 10 s at 1/60 s a frame: long enough for several loads,
    // refreshes and throttle windows.
    counts.frames = 300 + static_cast<int>(random() % 300);
    for (int frame = 0; frame < counts.frames; ++frame) {
        // A press in about a quarter of the frames gives some 75 to 150 presses a sequence.
        if (chance(25)) {
            ++counts.presses;
            switch (random() % 12) {
                case 0: controller->ShowInterstitial1(); break;
                case 1: controller->ShowInterstitial2(); break;
                case 2: controller->ShowRewaredVideo(); break;
                case 3: controller->IsRewaredVideo(); break;
                case 4: controller->WatchVideoFunc(flowRewards); break;
                case 5: controller->ShowWatchVideoAD(AdsController::kPrimaryNetworkName); break;
                case 6: controller->ShowBannerNative(); break;
                case 7: controller->HideBannerNative(); break;
                case 8: controller->ShowBanner(); break;
                case 9: controller->HideBanner(); break;
                case 10: world.ads.CloseFullScreenAd(); break;
                case 11:
                    if (SceneObject* reward = world.engine.activeScene().FindPath("Reward"))
                        reward->FindComponent<Button>()->Click();
                    break;
            }
        }
        if (chance(2)) {
            ++counts.sceneSwitches;
            if (chance(50)) SceneLoader::LoadThroughLoader(SoakScenes::kNames[random() % 3]);
            else world.engine.RequestLoad(SoakScenes::kNames[random() % 3]);
        }
        if (chance(2)) {
            // Counts the change from online to offline alone, and must read the flag before the
            // next line turns it over.
            counts.networkDrops += online ? 1 : 0;
            setOnline(!online);
        }
        if (chance(4)) {
            ++counts.hostileEvents;
            // Either two or three deliveries at once, or a single one held back for up to 3 s.
            // Repeated rewards and late closes come from here.
            world.ads.ScriptNextEvent(hostileEvents[random() % std::size(hostileEvents)],
                                      chance(50) ? EventScript{2 + static_cast<int>(random() % 2), 0ms}
                                                 : EventScript{1, std::chrono::milliseconds(random() % 3000)});
        }
        if (chance(1)) world.engine.SetTimeScale(chance(50) ? 0.0f : 1.0f);
        world.Frame();
    }

    // Quiet again: online and running. Within 10 s every ad has closed by itself: a reward flow
    // still waits 3 s before its show, an ad closes itself 1.5 s later, a held-back close comes up
    // to 3 s after that.
    setOnline(true);
    world.engine.SetTimeScale(1);
    // The longest chain is 3 s, then 1.5 s, then 3 s, so 7.5 s in all, and 10 s leaves a margin.
    world.Seconds(10, kCoarseFrame);
    // Asks both sides, because a controller that missed a close would still believe an ad is open
    // after the SDK has closed it.
    counts.openAfterwards = controller->IsFullScreenAdOpen() || world.ads.IsFullScreenAdOpen();
    // The volume must be back at full once no ad is open; a lost close could leave the game
    // silent.
    counts.mutedAfterwards = MasterVolume::volume() != 1;
    // Every slot usable: a full-screen slot is loaded, or loads once a show asks for it; each banner
    // appears on the screen that wants it (a failed one through its refresh).
    world.ads.ClearScripts();
    for (int i = 0; i < 40; ++i) world.ads.ScriptNextLoad(LoadOutcome::Fill, 100ms);
    // Collects the names with commas between them, as in "rewarded, banner", so that one failure
    // names every slot concerned.
    auto usable = [&](bool ok, const char* slot) {
        if (ok) return;
        ++counts.unusableSlots;
        counts.unusable += std::string(counts.unusable.empty() ? "" : ", ") + slot;
    };
    // The slot is taken by reference, so the last check reads the handle that the show may have
    // put there meanwhile.
    auto fullScreen = [&](const auto& slot, void (AdsController::*show)(), const char* name) {
        if (!(slot && slot->IsLoaded())) {
            (controller->*show)();
            // Ten times the scripted load of 100 ms, so a slot still empty after this did not ask
            // or did not take the answer.
            world.Seconds(1, kCoarseFrame);
        }
        usable(slot && slot->IsLoaded(), name);
    };
    fullScreen(controller->interstitial1, &AdsController::ShowInterstitial1, "interstitial 1");
    fullScreen(controller->interstitial2, &AdsController::ShowInterstitial2, "interstitial 2");
    fullScreen(controller->rewardedAd, &AdsController::ShowRewaredVideo, "rewarded");
    // Records the heights alone, since 50 and 250 are enough to tell the banner from the native
    // one.
    struct Heights : AdPresenter {
        std::vector<float> heights;
        void DrawBanner(uint64_t, AdPosition, float, float h, std::string_view) override { heights.push_back(h); }
        void DrawFullScreenAd(AdFormat, std::string_view) override {}
    };
    // Draws once into a new list and wants exactly one banner of that height, so a missing banner
    // and a doubled one both fail. The heights are whole numbers, so comparing them exactly is
    // sound.
    auto drawn = [&](float height) {
        Heights shown;
        world.ads.Present(shown);
        return std::count(shown.heights.begin(), shown.heights.end(), height) == 1;
    };
    controller->ShowBannerNative();
    // Longer than the 2 s refresh and a 100 ms load together, so a banner whose last load failed
    // has time to recover before the second show.
    world.Seconds(3, kCoarseFrame);
    controller->ShowBannerNative();
    // Also demands that the normal banner is gone: the two must not be drawn at the same time.
    usable(drawn(250) && controller->showNativeAdBG && !drawn(50), "native banner");
    controller->HideBannerNative();
    world.Seconds(3, kCoarseFrame);
    controller->ShowBanner();
    usable(drawn(50) && controller->showBannerAdBG && !drawn(250), "banner");

    if (std::getenv("SR_ADS_SOAK_LOG"))
        for (const auto& line : world.log.Lines()) std::cout << line.text << "\n";
    counts.rewardedShows = world.ads.ShowCount(AdFormat::Rewarded);
    counts.interstitialShows = world.ads.ShowCount(AdFormat::Interstitial);
    counts.rewardedCloses = world.ads.CloseCount(AdFormat::Rewarded);
    // Counts the log line of a paid reward, so it also covers rewards without a listener that this
    // function counts.
    counts.rewardsPaid = world.log.Count("User earned Reward ad reward: ");  // whichever listeners got it
    // Calls to the listeners of the reward button and of flowRewards, which is why it may be lower
    // than the number paid.
    counts.rewardsToButtons = rewardsPaid;
    counts.repeatedRewardsIgnored = world.log.Count("a repeated reward of one show was ignored");
    counts.openAdsDestroyed = world.ads.OpenAdsDestroyed();
    counts.errors = world.log.CountAt(LogLevel::Error);
    return counts;
}

// FIRST:COUNT from SR_ADS_SOAK_SEEDS, or the suite's bounded range.
std::pair<uint64_t, int> SoakSeeds() {
    const char* text = std::getenv("SR_ADS_SOAK_SEEDS");
    if (!text) return {1, 12};
    std::string seeds(text);
    size_t colon = seeds.find(':');
    // "500:20" plays the seeds 500 to 519, and "500" alone plays just that one. Text that is not a
    // number makes the conversion throw.
    return {std::stoull(seeds.substr(0, colon)), colon == std::string::npos ? 1 : std::stoi(seeds.substr(colon + 1))};
}

TEST(AdsHostileSoak, EverySlotStaysUsableNoRewardIsPaidTwiceAndNoOpenAdIsDestroyed) {
    const auto [first, count] = SoakSeeds();
    SequenceCounts total;
    for (uint64_t seed = first; seed < first + static_cast<uint64_t>(count); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SequenceCounts c = PlayHostileSequence(seed);
        // Stops here because a sequence that did not start has zeros everywhere, and the checks
        // below would pass on them.
        ASSERT_GT(c.frames, 0) << "the sequence did not start";
        EXPECT_EQ(c.unusableSlots, 0) << c.unusable;
        EXPECT_EQ(c.openAdsDestroyed, 0);
        // With the next two lines this forms a chain: listener calls, rewards paid, closes, shows,
        // none larger than the one after it.
        EXPECT_LE(c.rewardsPaid, c.rewardedCloses);  // one reward per show at most
        EXPECT_LE(c.rewardsToButtons, c.rewardsPaid);
        EXPECT_LE(c.rewardedCloses, c.rewardedShows);
        EXPECT_FALSE(c.openAfterwards);
        EXPECT_FALSE(c.mutedAfterwards);
        EXPECT_EQ(c.errors, 0);
        // Ends at the first failing seed, so its trace is the last thing printed and it can be
        // replayed alone.
        if (HasFailure()) return;
        // Adds up the fields through member pointers. A new counter must be listed here to reach
        // the totals; the failure counts are left out because they are zero by now.
        for (int SequenceCounts::*field :
             {&SequenceCounts::frames, &SequenceCounts::presses, &SequenceCounts::sceneSwitches,
              &SequenceCounts::networkDrops, &SequenceCounts::hostileEvents, &SequenceCounts::rewardedShows,
              &SequenceCounts::interstitialShows, &SequenceCounts::rewardedCloses, &SequenceCounts::rewardsPaid,
              &SequenceCounts::rewardsToButtons, &SequenceCounts::repeatedRewardsIgnored})
            total.*field += c.*field;
    }
    // The sequences asked enough of the controller for the counts above to mean something (a single
    // seed replayed alone may not).
    if (count >= 10) {
        // More than one a sequence on average, so the limit grows with the number of seeds.
        EXPECT_GT(total.rewardedShows, count);
        EXPECT_GT(total.interstitialShows, count);
        EXPECT_GT(total.rewardsToButtons, 0);
        EXPECT_GT(total.sceneSwitches, count);
        EXPECT_GT(total.networkDrops, count);
        // Proves that the scripted repeats really reached the controller and were turned down;
        // without them the reward check would be easy to pass.
        EXPECT_GT(total.repeatedRewardsIgnored, 0);
    }
    // The closing claims of this line hold because a seed that broke them has already ended the
    // test.
    std::cout << "ads soak: " << count << " sequences from seed " << first << ", " << total.frames << " frames, "
              << total.presses << " presses, " << total.sceneSwitches << " scene switches, " << total.networkDrops
              << " network drops, " << total.hostileEvents << " hostile events; " << total.interstitialShows
              << " interstitial and " << total.rewardedShows << " rewarded shows, " << total.rewardedCloses
              << " rewarded closes, " << total.rewardsPaid << " rewards paid (" << total.rewardsToButtons
              << " through the reward buttons), " << total.repeatedRewardsIgnored
              << " repeated rewards ignored; no slot unusable, no reward paid twice, no open ad destroyed\n";
}

}  // namespace
