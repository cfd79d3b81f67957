// A level's time, its stars against the par times and the best run kept beside the unlock.
#include <span>
#include <vector>

#include "MissionScene.h"
#include "flow/LevelsGUI.h"
#include "mission/DropPointVan.h"
#include "platform/core/Time.h"
#include "state/LevelRecord.h"

namespace {

TEST(LevelPars, AnyWinEarnsAStarAndTheParTimesTheRest) {
    const LevelPars pars{30, 45};
    const struct {
        double seconds;
        std::optional<LevelPars> pars;
        int stars;
    } rows[] = {{12.0, pars, 3},  {30.0, pars, 3},  {30.01, pars, 2},   {45.0, pars, 2},
                {45.01, pars, 1}, {900.0, pars, 1}, {5.0, std::nullopt, 1}};
    for (const auto& row : rows) EXPECT_EQ(LevelRecord::StarsFor(row.seconds, row.pars), row.stars) << row.seconds;
}

// Counts the writes that reach the store, so "in one write" can be seen.
class CountingPreferences : public MemoryPreferences {
public:
    std::vector<std::vector<std::string>> writes;
    void SetInt(std::string_view key, int value) override {
        writes.push_back({std::string(key)});
        MemoryPreferences::SetInt(key, value);
    }
    void SetInts(std::span<const PreferenceValue> values) override {
        auto& keys = writes.emplace_back();
        for (const PreferenceValue& v : values) {
            keys.emplace_back(v.key);
            MemoryPreferences::SetInt(v.key, v.value);
        }
    }
};

struct LevelResultScene : MissionScene {
    CountingPreferences store;
    SceneObject* zone = nullptr;
    DropPointVan* drop = nullptr;

    LevelResultScene() {
        engine.SetService<PreferencesStore>(&store);
        zone = &engine.CreateObject("Drop");
        zone->Attach<BoxVolume>().isTrigger = true;
        drop = &zone->Attach<DropPointVan>();
        LevelsGUI::levelNumber = 3;
        Frames(1);
    }
    // A run of the level: `driving` game seconds, `paused` seconds at time scale 0 in between.
    const LevelResult& Run(double driving, double paused = 0) {
        LevelRecord::BeginLevel(LevelPars{30, 45});
        DropPointVan::vanDrop = false;
        drop->StopAllSequences();
        Frames(static_cast<int>(driving * 30));
        Time::SetTimeScale(0);
        Frames(static_cast<int>(paused * 60));
        Time::SetTimeScale(1);
        Frames(static_cast<int>(driving * 30));
        store.writes.clear();
        car->speed = 0;
        drop->OnOverlapStay(*vanCollider);
        return *LevelRecord::result;
    }
};

TEST_F(LevelResultScene, TheTimeLeavesOutPausesAndTheBestIsWrittenWithTheUnlockAndNeverLowered) {
    const LevelResult first = Run(40, 100);
    EXPECT_NEAR(first.timeMs, 40000, 40);
    EXPECT_EQ(first.stars, 2);
    EXPECT_TRUE(first.newBest);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0], (std::vector<std::string>{"Level4", "Best3", "Stars3"}));
    EXPECT_EQ(store.GetInt("Level4"), 4);
    EXPECT_EQ(store.GetInt("Best3"), first.timeMs);
    EXPECT_EQ(store.GetInt("Stars3"), 2);

    // A slower run: one star and no new best; what is stored stays.
    const LevelResult slower = Run(60);
    EXPECT_EQ(slower.stars, 1);
    EXPECT_FALSE(slower.newBest);
    EXPECT_EQ(slower.bestMs, first.timeMs);
    EXPECT_EQ(slower.bestStars, 2);
    EXPECT_EQ(store.GetInt("Best3"), first.timeMs);
    EXPECT_EQ(store.GetInt("Stars3"), 2);

    // A game over in the win delay keeps them, as it keeps the unlock.
    GUICOntroller::GameOver = true;
    Frames(30);
    EXPECT_EQ(store.GetInt("Stars3"), 2);
    EXPECT_EQ(store.GetInt("Level4"), 4);

    const LevelResult faster = Run(20);
    EXPECT_EQ(faster.stars, 3);
    EXPECT_TRUE(faster.newBest);
    EXPECT_EQ(store.GetInt("Best3"), faster.timeMs);
    EXPECT_EQ(store.GetInt("Stars3"), 3);
}

TEST_F(LevelResultScene, StoredValuesOutsideTheirRangeCountAsNoBest) {
    store.SetInt("Best3", -5);
    store.SetInt("Stars3", 9);
    const LevelResult r = Run(40);
    EXPECT_TRUE(r.newBest);
    EXPECT_EQ(store.GetInt("Best3"), r.timeMs);
    EXPECT_EQ(store.GetInt("Stars3"), 3);  // 9 read as 3: never lowered, never above three
}

}  // namespace
