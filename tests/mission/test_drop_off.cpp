/*
 * Checks how a level ends, either by dropping passengers off or by crashing. The tests feed the
 * drop zone one overlap callback per simulated physics step: the van is held at once, and when it
 * is slow enough the zone stores the unlock, switches cameras and starts letting passengers out on
 * a timer. Those passengers then walk the path, and the first to finish raises the static
 * LevelComplete flag. An armed obstacle raises GameOver in the same way. Since these flags are
 * static, a test that repeats an action has to clear them in between.
 */
#include "MissionScene.h"
#include "flow/LevelsGUI.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/GameOverCondition.h"
#include "platform/physics/Collision.h"

namespace {

struct DropOff : MissionScene {
    SceneObject* zone = nullptr;
    DropPointVan* drop = nullptr;
    std::vector<SceneObject*> passengers;

    // The passengers are created before the zone that will let them out, and all start inactive.
    DropOff() {
        CreatePassengers();
        zone = &engine.CreateObject("Drop");
        zone->Attach<BoxVolume>().isTrigger = true;
        zone->Attach<MeshDrawer>();
        drop = &zone->Attach<DropPointVan>();
    }
    // Six alighting passengers at the last waypoint, not yet shown; earlier ones are destroyed.
    void CreatePassengers() {
        for (SceneObject* p : passengers) engine.Destroy(*p);
        passengers.clear();
        // Destruction is completed only at the end of a frame. Without this one the old passengers
        // would still be in the group beside the new ones, and the positions in it would be wrong.
        engine.RunFrame(1.0f / 60.0f);  // gone at the end of the frame
        for (int i = 0; i < 6; ++i) {
            SceneObject& p = engine.CreateObject("A" + std::to_string(i), &alighting->transform());
            p.transform().SetPosition({0, 0, 12});  // at the last waypoint
            p.Attach<Animator>();
            p.Attach<DropPassanger>();
            p.SetActive(false);
            passengers.push_back(&p);
        }
    }
    // Stands for one physics step with the van inside the zone; tests call it as often as they
    // need steps.
    void Stay() { drop->OnOverlapStay(*vanCollider); }
    std::vector<int> ActivePassengers() {
        std::vector<int> active;
        // The indices come out in ascending order whatever order the passengers left in, so
        // expected lists must be sorted as well.
        for (int i = 0; i < 6; ++i)
            if (passengers[i]->activeFlag()) active.push_back(i);
        return active;
    }
};

TEST_F(DropOff, HeldOnEveryStepAndTheDropStartsAtExactlyThree) {
    LevelsGUI::levelNumber = 1;
    Frames(1);
    // Above 3 the van is only held and its buttons hidden: nothing is unlocked and nobody gets
    // out. At exactly 3 the drop begins, so the limit itself is included.
    car->speed = 3.5f;
    Stay();
    EXPECT_TRUE(van->FindComponent<PhysicsBody>()->kinematic());
    EXPECT_FALSE(buttons->activeFlag());
    EXPECT_FALSE(DropPointVan::vanDrop);
    EXPECT_FALSE(prefs.HasKey("Level2"));
    car->speed = 3;
    Stay();
    EXPECT_TRUE(DropPointVan::vanDrop);
    EXPECT_EQ(prefs.GetInt("Level2"), 2);
    EXPECT_FALSE(zone->FindComponent<MeshDrawer>()->enabled());
    EXPECT_TRUE(Enabled(sideCam));
    EXPECT_FALSE(Enabled(mainCam));
    EXPECT_EQ(Plays("arrival.wav"), 1);
    EXPECT_EQ(ActivePassengers(), (std::vector<int>{0}));  // the first at once

    Stay();  // later steps only hold the van
    Stay();
    EXPECT_EQ(Plays("arrival.wav"), 1);
    EXPECT_EQ(ActivePassengers(), (std::vector<int>{0}));
}

TEST_F(DropOff, BodiesNotTaggedPlayerAreIgnored) {
    LevelsGUI::levelNumber = 1;
    Frames(1);
    // The speed already satisfies the drop, which leaves the other body's tag as the only thing
    // that can prevent it.
    car->speed = 0;  // the van stands still, elsewhere
    SceneObject& traffic = engine.CreateObject("TrafficCar");
    traffic.SetTag("Untagged");
    auto& collider = traffic.Attach<BoxVolume>();
    drop->OnOverlapStay(collider);
    drop->OnOverlapStay(collider);
    EXPECT_FALSE(DropPointVan::vanDrop);
    EXPECT_FALSE(van->FindComponent<PhysicsBody>()->kinematic());
    EXPECT_TRUE(buttons->activeFlag());
    EXPECT_FALSE(prefs.HasKey("Level2"));
    EXPECT_TRUE(ActivePassengers().empty());
    EXPECT_EQ(Plays("arrival.wav"), 0);
    Stay();  // the van itself still drops its passengers off
    EXPECT_TRUE(DropPointVan::vanDrop);
}

TEST_F(DropOff, EveryLevelUnlocksItsNextLevelAndLetsItsPassengersOutTwoSecondsApart) {
    struct Row {
        int level;
        const char* key;  // nullptr: nothing written
        int value;
        std::vector<int> order;
    };
    // Level 15 has no successor and stores its own key again. Levels 0, 16 and -1 lie outside the
    // table: they write nothing and let nobody out.
    const std::vector<Row> rows = {
        {0, nullptr, 0, {}},           {1, "Level2", 2, {0, 1}},        {2, "Level3", 3, {0, 1, 2}},
        {3, "Level4", 4, {0, 1}},      {4, "Level5", 5, {2, 3, 5}},     {5, "Level6", 6, {4}},
        {6, "Level7", 7, {2}},         {7, "Level8", 8, {0, 1}},        {8, "Level9", 9, {1, 2}},
        {9, "Level10", 10, {0, 3}},    {10, "Level11", 11, {1}},        {11, "Level12", 12, {0, 1}},
        {12, "Level13", 13, {0, 1}},   {13, "Level14", 14, {0, 1}},     {14, "Level15", 15, {1, 2}},
        {15, "Level15", 15, {0, 3}},   {16, nullptr, 0, {}},            {-1, nullptr, 0, {}},
    };
    Frames(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(DropPointVan::AlightingOrder(row.level), row.order);
        MemoryPreferences fresh;
        // A new store for each row makes the count of its keys exact. It lives only for this pass,
        // so the fixture's store is put back before the pass ends.
        engine.SetService<PreferencesStore>(&fresh);
        LevelsGUI::levelNumber = row.level;
        // The static flag would still be set from the last row, and a step would then only hold
        // the van. The old sequence is stopped too, so it cannot let out passengers of the new
        // row.
        DropPointVan::vanDrop = false;
        drop->StopAllSequences();
        CreatePassengers();
        car->speed = 0;
        Stay();
        auto all = fresh.All();
        if (row.key) {
            // The unlock, with the level's best time and stars.
            ASSERT_EQ(all.size(), 3u);
            // The unlock is keyed by the next level, the record by the one just finished: level 1
            // writes Level2, Best1 and Stars1.
            EXPECT_EQ(fresh.GetInt(row.key), row.value);
            EXPECT_TRUE(fresh.HasKey("Best" + std::to_string(row.level)));
            EXPECT_TRUE(fresh.HasKey("Stars" + std::to_string(row.level)));
        } else {
            EXPECT_TRUE(all.empty());
        }
        // One more passenger steps out every 2 s of game time, in the table's order.
        for (size_t shown = 1; shown <= row.order.size(); ++shown) {
            std::vector<int> expected(row.order.begin(), row.order.begin() + shown);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(ActivePassengers(), expected) << "after " << shown;
            // For the order {0, 3}, passenger 0 is out at once, still alone after 119 frames, and
            // joined by 3 on the 120th, exactly 2 s later.
            Frames(119);
            if (shown < row.order.size()) {
                EXPECT_EQ(ActivePassengers().size(), shown);
            }
            Frames(1);
        }
        engine.SetService<PreferencesStore>(&prefs);
    }
}

TEST_F(DropOff, TheSequenceStallsAtTimeScaleZero) {
    LevelsGUI::levelNumber = 2;
    Frames(1);
    car->speed = 0;
    Stay();
    engine.SetTimeScale(0);
    // Ten seconds of frames bring nobody out, so the timer runs on game time. Afterwards the full
    // two seconds are still due.
    Frames(600);
    EXPECT_EQ(ActivePassengers(), (std::vector<int>{0}));
    engine.SetTimeScale(1);
    Frames(120);
    EXPECT_EQ(ActivePassengers(), (std::vector<int>{0, 1}));
}

TEST_F(DropOff, TheFirstPassengerOffThePathWinsTheLevelOnce) {
    LevelsGUI::levelNumber = 1;
    Frames(1);
    car->speed = 0;
    Stay();
    int completions = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        if (GUICOntroller::LevelComplete) {
            ++completions;
            // Clearing the flag after each sighting is what makes the count meaningful: a second
            // win would raise it again and be counted.
            GUICOntroller::LevelComplete = false;  // as the in-game controller consumes it
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(passengers[0]->activeFlag());  // vanished at the end of the path
    EXPECT_TRUE(passengers[1]->activeFlag());    // arrived after the win: stays, still walking
    EXPECT_TRUE(passengers[1]->FindComponent<Animator>()->Flag("walk"));
    EXPECT_FALSE(DropPassanger::flag);
}

// Being active is not enough to start walking. No drop has happened here, so the passenger keeps
// its exact position.
TEST_F(DropOff, AlightingPassengersWaitForTheDrop) {
    passengers[0]->SetActive(true);
    Frames(30);
    EXPECT_EQ(passengers[0]->transform().position(), (Vec3{0, 0, 12}));
    EXPECT_FALSE(passengers[0]->FindComponent<Animator>()->Flag("walk"));
}

TEST_F(MissionScene, OnlyTheVansFirstCrashIntoAnArmedObstacleLosesTheLevel) {
    SceneObject& wall = engine.CreateObject("Wall");
    auto& condition = wall.Attach<GameOverCondition>();
    SceneObject& other = engine.CreateObject("Car");
    Collision fromOther{&other, nullptr, {}, {}, 5};
    // A contact with anything but the van must not use up the obstacle either: it still has to
    // lose the level on the van's contact that follows.
    condition.OnContactBegin(fromOther);
    EXPECT_FALSE(GUICOntroller::GameOver);
    Collision fromVan{van, vanCollider, {}, {}, 5};
    condition.OnContactBegin(fromVan);
    EXPECT_TRUE(GUICOntroller::GameOver);
    EXPECT_FALSE(condition.flag);
    // Cleared by hand so that a second loss would be visible. The obstacle's own flag is now
    // false, so the same contact does nothing.
    GUICOntroller::GameOver = false;
    condition.OnContactBegin(fromVan);
    EXPECT_FALSE(GUICOntroller::GameOver);  // spent

    auto& disarmed = engine.CreateObject("Disarmed").Attach<GameOverCondition>();
    // Disarmed before any contact, so even the van's first crash into it has no effect.
    disarmed.flag = false;
    disarmed.OnContactBegin(fromVan);
    EXPECT_FALSE(GUICOntroller::GameOver);
}

}  // namespace
