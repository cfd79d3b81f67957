/*
 * Plays through the pick-up with the zone's overlap callbacks called by hand and the rest run by
 * frames. Entering holds the van and enables PickUpCompleted; a stay step at low speed sets the
 * static detected flag, which lets the passengers walk. Once nobody is left to wait for, PickAll
 * is set, and the next stay step releases the van. Tests therefore run a frame first, then enter,
 * set the speed, stay and step on.
 */
#include "MissionScene.h"
#include "mission/PessangerAI.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"

namespace {

struct PickUp : MissionScene {
    SceneObject* zone = nullptr;
    VanDetection* detection = nullptr;
    SceneObject* parent = nullptr;
    PickUpCompleted* completion = nullptr;

    // Leaves the completion switched off because entering the zone is what switches it on, and
    // gives the zone a green that the release must bring back. The waypoint count goes to
    // MissionScene, so a derived fixture can shorten the path.
    explicit PickUp(int waypoints = 7) : MissionScene(waypoints) {
        parent = &engine.CreateObject("Passengers");
        completion = &parent->Attach<PickUpCompleted>();
        completion->SetEnabled(false);
        zone = &engine.CreateObject("Zone");
        zone->Attach<BoxVolume>().isTrigger = true;
        zone->Attach<MeshDrawer>().material().color = {0, 1, 0, 1};
        detection = &zone->Attach<VanDetection>();
        detection->PassangerParent = Ref<SceneObject>(parent);
        prefs.SetInt("MON", 1);
    }
    // Puts the passenger under the object the zone was given as PassangerParent. The name matters:
    // P1 fills seat 0 and P3 seat 2.
    PessangerAI& Passenger(const std::string& name, Vec3 position) {
        SceneObject& p = engine.CreateObject(name, &parent->transform());
        p.transform().SetPosition(position);
        p.Attach<Animator>();
        return p.Attach<PessangerAI>();
    }
    // Calls the zone's callback directly, so a test decides which speed each stay step sees.
    void Stay() { detection->OnOverlapStay(*vanCollider); }
};

TEST_F(PickUp, EnteringHoldsTheVanAndHidesTheControls) {
    Frames(1);
    detection->OnOverlapBegin(*vanCollider);
    EXPECT_TRUE(van->FindComponent<PhysicsBody>()->kinematic());
    EXPECT_FALSE(buttons->activeFlag());
    EXPECT_TRUE(completion->enabled());
    EXPECT_EQ(zone->FindComponent<MeshDrawer>()->material().color, (Color{205, 225, 207, 0}));
}

TEST_F(PickUp, AReadingOfExactlyTwoHoldsButDoesNotDetect) {
    Frames(1);
    detection->OnOverlapBegin(*vanCollider);
    car->speed = 2;
    Stay();
    EXPECT_FALSE(VanDetection::detected);
    EXPECT_TRUE(Enabled(mainCam));
    // The limit is strict: 2 is not below 2, 1.99 is.
    car->speed = 1.99f;
    Stay();
    Stay();
    EXPECT_TRUE(VanDetection::detected);
    EXPECT_TRUE(Enabled(sideCam));
    EXPECT_FALSE(Enabled(mainCam));
    EXPECT_EQ(Plays("arrival.wav"), 1);  // once, not per step
}

TEST_F(PickUp, OthersThanTheVanAreIgnored) {
    Frames(1);
    SceneObject& stranger = engine.CreateObject("Car");
    auto& collider = stranger.Attach<BoxVolume>();
    detection->OnOverlapBegin(collider);
    detection->OnOverlapStay(collider);
    EXPECT_FALSE(van->FindComponent<PhysicsBody>()->kinematic());
    EXPECT_FALSE(VanDetection::detected);
}

TEST_F(PickUp, PassengersWalkTheWaypointsBoardAndTheZoneReleasesTheVan) {
    auto& p1 = Passenger("P1", {3, 0, -3});
    Passenger("P3", {-3, 0, -3});
    // No seat is filled for this name: seat 1 stays empty, yet boarding still completes.
    Passenger("Stranger", {0, 0, -4});
    Frames(1);
    detection->OnOverlapBegin(*vanCollider);
    car->speed = 0;
    Stay();
    Frames(1);
    EXPECT_TRUE(p1.FindComponent<Animator>()->Flag("walk"));
    Frames(60 * 30);
    EXPECT_TRUE(seats->transform().GetChild(0)->sceneObject().activeFlag());   // P1
    EXPECT_FALSE(seats->transform().GetChild(1)->sceneObject().activeFlag());
    EXPECT_TRUE(seats->transform().GetChild(2)->sceneObject().activeFlag());   // P3
    EXPECT_TRUE(PickUpCompleted::PickAll);
    EXPECT_FALSE(VanDetection::detected);
    EXPECT_TRUE(Enabled(mainCam));
    EXPECT_EQ(engine.activeScene().FindPath("Passengers"), nullptr);

    Stay();  // the next stay step releases the van
    EXPECT_FALSE(van->FindComponent<PhysicsBody>()->kinematic());
    EXPECT_TRUE(buttons->activeFlag());
    EXPECT_FALSE(zone->activeFlag());
    EXPECT_FALSE(zone->FindComponent<BoxVolume>()->enabled());
    EXPECT_EQ(zone->FindComponent<MeshDrawer>()->material().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Pauses("arrival.wav"), 1);
}

TEST_F(PickUp, PassengersWalkAtAReadingOfExactlyThreeAndStopWhereTheyAreWhenTheVanDrivesOff) {
    auto& p = Passenger("P2", {0, 0, -10});
    Frames(1);
    // Set directly, without the zone, so the van's speed alone decides whether the passenger
    // walks.
    VanDetection::detected = true;
    car->speed = 3;
    Frames(5);
    EXPECT_TRUE(p.FindComponent<Animator>()->Flag("walk"));
    const Vec3 walked = p.transform().position();
    EXPECT_NE(walked, (Vec3{0, 0, -10}));
    // Walking allows 3 itself, unlike the zone's strict limit of 2. At 3.01 the position must not
    // change by even one step.
    car->speed = 3.01f;  // the van drives off while they walk
    Frames(5);
    EXPECT_FALSE(p.FindComponent<Animator>()->Flag("walk"));
    EXPECT_EQ(p.transform().position(), walked);
    car->speed = 0;  // and stops again: they walk on
    Frames(1);
    EXPECT_TRUE(p.FindComponent<Animator>()->Flag("walk"));
}

TEST_F(PickUp, AnInactivePassengerIsNotWaitedFor) {
    Passenger("P1", {0, 0, -1}).sceneObject().SetActive(false);
    Frames(1);
    // Entering is enough to start the completion check: no stay step follows, and with the only
    // passenger inactive nobody is left to wait for.
    detection->OnOverlapBegin(*vanCollider);
    Frames(2);
    EXPECT_TRUE(PickUpCompleted::PickAll);
}

struct ShortPath : PickUp {
    ShortPath() : PickUp(5) {}
};

TEST_F(ShortPath, APathOfFewerThanSevenWaypointsNeverCompletes) {
    auto& p = Passenger("P1", {0, 0, -2});
    Frames(1);
    detection->OnOverlapBegin(*vanCollider);
    car->speed = 0;
    Stay();
    Frames(60 * 30);
    EXPECT_FALSE(PickUpCompleted::PickAll);
    // Waypoints 0 to 4 are used up and the index stands at 5, one past the last. Boarding needs
    // seven, so the walk flag stays set and PickAll stays false.
    EXPECT_EQ(p.index, 5);
    EXPECT_TRUE(p.FindComponent<Animator>()->Flag("walk"));
}

TEST_F(PickUp, TheMusicFollowsTheMusicSwitchUntilTheArrivalSound) {
    Frames(3);  // the in-game controller switches the music on as the level starts
    EXPECT_EQ(prefs.GetInt("MON"), 1);
    EXPECT_EQ(Plays("music.wav"), 1);  // started once
    prefs.SetInt("MON", 0);
    Frames(3);
    EXPECT_EQ(Pauses("music.wav"), 1);  // paused (again every frame: already paused, nothing more)
    prefs.SetInt("MON", 1);
    Frames(3);
    EXPECT_EQ(Plays("music.wav"), 2);
    detection->OnOverlapBegin(*vanCollider);
    car->speed = 0;
    Stay();
    prefs.SetInt("MON", 0);
    Frames(3);
    EXPECT_EQ(Plays("music.wav"), 2);  // idle while the arrival sound plays
    // The other of the two pauses came from the switch earlier in the test.
    EXPECT_EQ(Pauses("music.wav"), 2);  // the one pause as the arrival sound took over
}

TEST_F(PickUp, WithMusicOffAtReleaseTheArrivalSoundIsLeftAlone) {
    Frames(1);
    detection->OnOverlapBegin(*vanCollider);
    car->speed = 0;
    Stay();
    Frames(2);  // no passengers: all aboard
    prefs.SetInt("MON", 0);
    // Counted before the release, so a rise afterwards can come only from that stay step. With the
    // music on, the release pauses the arrival sound; here it must not, but soundFlag must still
    // end up false.
    int musicPlays = Plays("music.wav");
    Stay();
    EXPECT_EQ(Pauses("arrival.wav"), 0);
    EXPECT_EQ(Plays("music.wav"), musicPlays);
    EXPECT_FALSE(detection->soundFlag);
}

}  // namespace
