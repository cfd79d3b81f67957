// The assembled game: levels played one after another leave nothing behind, and the ads SDK's
// phone-like pause: while an open full-screen ad holds the app in the background the game's
// frames stop, and real time and the SDK's clock go on.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "ads/AdsController.h"
#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"

namespace {

// What a level could leave behind when the next one replaces it: scene objects and components,
// Bullet's collision objects, the ads SDK's banner views.
struct LiveCounts {
    int objects, collisionObjects, bannerViews;
    bool operator==(const LiveCounts&) const = default;
};

void PrintTo(const LiveCounts& c, std::ostream* out) {
    *out << c.objects << " objects, " << c.collisionObjects << " collision objects, " << c.bannerViews << " banner views";
}

TEST(GameLevels, EachLevelAfterAnotherLeavesNothingBehind) {
    ResetProcessState();
    {
        Game game{GameSetup::InMemory(SR_SOURCE_DIR "/data")};
        auto seconds = [&](double s) { game.RunFrames(static_cast<int>(s * 60), 1.0f / 60.0f); };
        ASSERT_TRUE(game.LoadScene("Main"));
        seconds(1);
        std::vector<LiveCounts> counts;
        for (int level = 1; level <= 5; ++level) {  // as the level selection and the next button do
            LevelsGUI::levelNumber = level;
            ASSERT_TRUE(game.LoadScene("levels"));
            seconds(0.5);
            ASSERT_TRUE(game.LoadScene("1"));
            seconds(2);
            counts.push_back({Object::LiveCount(), game.physics().world().CollisionObjectCount(),
                              game.ads().LiveBannerViewCount()});
        }
        // The first level's sound manager stays for the whole run; from the second level on each
        // scene's own copy is left as a plain object of that scene, so the second is the measure.
        for (size_t i = 2; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[1]) << "level " << i + 1;
    }
    ResetProcessState();
}

struct GameWithAds : ::testing::Test {
    static GameSetup PhoneLikeAds() {
        GameSetup setup = GameSetup::InMemory(SR_SOURCE_DIR "/data");
        setup.ads.pausesAppWhileOpen = true;
        setup.ads.autoCloseAfter = std::chrono::seconds(2);
        return setup;
    }
    GameWithAds() { ResetProcessState(); }
    ~GameWithAds() override { ResetProcessState(); }
    void Seconds(double s) { game.RunFrames(static_cast<int>(s * 60), 1.0f / 60.0f); }

    Game game{PhoneLikeAds()};
};

TEST_F(GameWithAds, AnOpenAdStopsTheFramesWhileRealTimeWaitsGoOnAndTheRewardIsPaidOnce) {
    ASSERT_TRUE(game.LoadScene("1"));
    Seconds(3);
    AdsController* controller = AdsController::Instance();
    ASSERT_TRUE(controller && controller->isRewaredVideo());
    int rewards = 0;
    EventList listeners;
    listeners.Listen([&] { ++rewards; });
    controller->WatchVideoFunc(listeners);
    while (!game.ads().IsFullScreenAdOpen()) Seconds(0.1);  // the overlay's 3 s, then the ad

    EXPECT_TRUE(game.ads().HoldsAppInBackground());
    EXPECT_TRUE(controller->IsFullScreenAdOpen());  // what the game's own pause-on-background asks
    const int frame = game.engine().time().frameCount;
    const double realTime = game.engine().time().realTime, gameTime = game.engine().time().time;
    Seconds(1);
    EXPECT_EQ(game.engine().time().frameCount, frame);  // in the background
    Seconds(1.5);                                       // the ad closed itself after 2 s
    EXPECT_FALSE(game.ads().HoldsAppInBackground());
    EXPECT_GT(game.engine().time().frameCount, frame);
    EXPECT_NEAR(game.engine().time().realTime - realTime, 2.5, 0.05);  // real time went on
    EXPECT_LT(game.engine().time().time - gameTime, 1.0);              // the game was told at most a short frame
    EXPECT_FALSE(controller->_LoadingScreen->activeFlag());  // its 1 s real-time wait passed meanwhile
    Seconds(0.5);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(controller->IsFullScreenAdOpen());
    EXPECT_EQ(MasterVolume::volume(), 1);
}

}  // namespace
