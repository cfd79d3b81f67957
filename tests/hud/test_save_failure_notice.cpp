// The notice on the driving screen that progress cannot be saved: shown once a run, the first time
// the store cannot save, for a few seconds of real time, then hidden, and not again.
#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/MemoryPreferences.h"

namespace {

// A store whose writes can be made to fail, as a read-only or full disk does.
class FailingPreferences : public MemoryPreferences {
public:
    bool failing = false;
    bool CanSave() const override { return !failing; }
};

constexpr const char* kNotice = "GUI/HUD/SaveNotice";

TEST(SaveFailureNotice, ShowsOnceForAFewRealSecondsWhenTheStoreCannotSave) {
    ResetProcessState();
    GameSetup setup = GameSetup::InMemory(SR_SOURCE_DIR "/data");
    auto store = std::make_unique<FailingPreferences>();
    FailingPreferences* prefs = store.get();
    setup.prefs = std::move(store);
    Game game(std::move(setup));
    LevelsGUI::levelNumber = 1;
    ASSERT_TRUE(game.LoadScene("1"));
    auto shown = [&] {
        SceneObject* notice = game.engine().activeScene().FindPath(kNotice);
        EXPECT_NE(notice, nullptr);
        return notice && notice->activeInTree();
    };

    game.RunFrames(30, 1.0f / 60.0f);
    EXPECT_FALSE(shown()) << "the store can save";

    prefs->failing = true;
    game.RunFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(shown());
    Time::SetTimeScale(0);  // a paused game does not keep the notice up
    game.RunFrames(3 * 60, 1.0f / 60.0f);
    EXPECT_TRUE(shown()) << "still within its seconds";
    game.RunFrames(2 * 60, 1.0f / 60.0f);
    EXPECT_FALSE(shown());

    // A write that succeeds, a new failure, a reloaded level: the player was told already.
    prefs->failing = false;
    game.RunFrames(5, 1.0f / 60.0f);
    prefs->failing = true;
    ASSERT_TRUE(game.LoadScene("1"));
    game.RunFrames(60, 1.0f / 60.0f);
    EXPECT_FALSE(shown());
    ResetProcessState();
}

}  // namespace
