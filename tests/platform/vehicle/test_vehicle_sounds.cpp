// The van's sounds on the real driving scene: the engine's loop follows the revs and the sound
// switch, collisions are heard and felt by their impulse, the brakes squeal when stamped on at speed and the tyres scrub in
// hard turns.
#include <algorithm>

#include "../../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CollisionFeel.h"
#include "platform/vehicle/VehicleSounds.h"

namespace {

struct VanSounds : GameFixture {
    VanSounds() {
        LevelsGUI::levelNumber = 1;
        EXPECT_TRUE(game.LoadScene("1"));
        Frames(30);
    }
    AudioSource& source() { return *Find("Van")->FindComponent<AudioSource>(); }
    AudioSource& tyres() { return *Find("Van/Tyres")->FindComponent<AudioSource>(); }
    float Speed() { return Find("Van")->FindComponent<PhysicsBody>()->velocity().Length(); }
    void DriveFor(int frames, float throttle, float steer = 0) {
        game.input().SetAxis("Vertical", throttle);
        game.input().SetAxis("Horizontal", steer);
        Frames(frames);
    }
    float Pitch() { return audio().PitchOf(source().voice()); }
};

TEST_F(VanSounds, TheEngineLoopIsPitchedUpWithTheRevs) {
    ASSERT_TRUE(source().isPlaying());
    EXPECT_EQ(audio().CountPlays("sounds/engine.wav"), 1);
    const float idle = Pitch();
    EXPECT_NEAR(idle, 1.0f, 0.15f);
    game.input().SetAxis("Vertical", 1);
    float highest = idle;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        highest = std::max(highest, Pitch());
    }
    EXPECT_GT(highest, idle + 0.5f);
    EXPECT_LE(highest, 2.2f);
    EXPECT_EQ(audio().CountPlays("sounds/engine.wav"), 1);  // one loop, re-pitched, never restarted
}

TEST_F(VanSounds, TheSoundSwitchStopsTheEngineAndKeepsTheCrashSilent) {
    SoundEffects::SetOn(false);
    Frames(1);
    EXPECT_FALSE(source().isPlaying());
    Collision hard{nullptr, nullptr, {}, {}, 12};
    Find("Van")->FindComponent<CollisionFeel>()->OnContactBegin(hard);
    EXPECT_EQ(audio().CountPlays("sounds/impact3.wav"), 0);
    SoundEffects::SetOn(true);
    Frames(1);
    EXPECT_TRUE(source().isPlaying());
}

// Level 1 starts on a long straight: speed up, brake gently (no squeal), then hard (one squeal
// however long the pedal stays down), and hard again at walking pace (none).
TEST_F(VanSounds, TheBrakesSquealWhenStampedOnAtSpeed) {
    DriveFor(150, 1);
    ASSERT_GT(Speed(), 10.0f);
    DriveFor(20, -0.3f);
    EXPECT_EQ(audio().CountPlays("sounds/brake_squeal.wav"), 0) << "gentle braking";
    DriveFor(20, 1);
    DriveFor(60, -1);
    EXPECT_EQ(audio().CountPlays("sounds/brake_squeal.wav"), 1);
    DriveFor(60, 0);
    ASSERT_LT(Speed(), 8.0f);
    DriveFor(10, -1);
    EXPECT_EQ(audio().CountPlays("sounds/brake_squeal.wav"), 1) << "too slow to squeal";
}

TEST_F(VanSounds, TheTyresScrubInAHardTurnAndFallSilentOnTheStraight) {
    const VehicleSounds& sounds = *Find("Van")->FindComponent<VehicleSounds>();
    EXPECT_EQ(sounds.TyreVolumeAt(sounds.tyreGrip - 0.1f), 0.0f);
    EXPECT_GT(sounds.TyreVolumeAt(sounds.tyreGrip + 0.1f), 0.0f);
    EXPECT_EQ(sounds.TyreVolumeAt(sounds.tyreLoudest + 5), sounds.tyreVolume);
    DriveFor(120, 1);
    EXPECT_FALSE(tyres().isPlaying()) << "straight on";
    float loudest = 0;
    for (int i = 0; i < 90; ++i) {
        DriveFor(1, 1, 1);
        if (tyres().isPlaying()) loudest = std::max(loudest, audio().VolumeOf(tyres().voice()));
    }
    EXPECT_GT(loudest, 0.1f) << "a full turn at speed";
    DriveFor(120, 0);
    EXPECT_FALSE(tyres().isPlaying());
}

// Collisions are heard and felt in proportion to their impulse (closing speed times the van's
// 1,600 kg against a wall): nothing for a scrape, then the light, medium and heavy sounds, each
// louder and lower than the one before, and a shake of the chase camera as large.
TEST_F(VanSounds, AHitIsHeardAndShakesTheCameraInProportionToItsImpulse) {
    auto& feel = *Find("Van")->FindComponent<CollisionFeel>();
    struct Row {
        float impulse;
        int variant;
    };
    const Row rows[] = {{0, -1}, {1999, -1}, {2000, 0}, {4000, 0}, {7000, 1}, {11000, 2}, {16000, 2}, {60000, 2}};
    CollisionFeel::Impact softer;
    for (const Row& row : rows) {
        const CollisionFeel::Impact impact = feel.FeelOf(row.impulse);
        EXPECT_EQ(impact.variant, row.variant) << row.impulse;
        if (row.variant < 0) continue;
        if (softer.variant >= 0) {
            EXPECT_GE(impact.volume, softer.volume) << row.impulse;
            EXPECT_LE(impact.pitch, softer.pitch) << row.impulse;
            EXPECT_GE(impact.shake, softer.shake) << row.impulse;
        }
        softer = impact;
    }
    EXPECT_FLOAT_EQ(feel.FeelOf(16000).volume, 1.0f);
    EXPECT_EQ(feel.FeelOf(60000).shake, feel.FeelOf(16000).shake) << "the hardest hit shakes no more";

    // Against a wall, one contact after another, half a second apart.
    struct Hit {
        float closingSpeed;
        const char* heard;
    };
    SceneObject* camera = Find("Van/ChaseCamera");
    for (const Hit& hit : {Hit{1.0f, nullptr}, Hit{2.0f, "impact1"}, Hit{5.0f, "impact2"}, Hit{12.0f, "impact3"}}) {
        audio().Clear();
        Frames(30);
        const Vec3 steady = camera->transform().position();
        Collision contact{nullptr, nullptr, {}, {}, hit.closingSpeed};
        feel.OnContactBegin(contact);
        Frames(3);
        const float moved = Distance(camera->transform().position(), steady);
        int heard = 0;
        for (const auto& event : audio().events()) heard += event.action == "play";
        if (!hit.heard) {
            EXPECT_EQ(heard, 0) << hit.closingSpeed;
            EXPECT_LT(moved, 0.01f) << hit.closingSpeed;
            continue;
        }
        ASSERT_EQ(heard, 1) << hit.closingSpeed;
        EXPECT_EQ(audio().events().back().clip, std::string("sounds/") + hit.heard + ".wav");
        EXPECT_GT(moved, 0.02f) << hit.closingSpeed << ": the camera shakes";
        Frames(30);
        EXPECT_LT(Distance(camera->transform().position(), steady), 0.01f) << "and settles";
    }
}

TEST_F(VanSounds, DrivingIntoABarrierIsHeard) {
    SceneObject* barrier = Find("Levels/Lev1/Obstacles/Barrier1");
    SceneObject* van = Find("Van");
    auto impacts = [&] {
        return audio().CountPlays("sounds/impact1.wav") + audio().CountPlays("sounds/impact2.wav") +
               audio().CountPlays("sounds/impact3.wav");
    };
    for (int i = 0; i < 60 * 60 && impacts() == 0; ++i) {
        Vec3 to = barrier->transform().position() - van->transform().position();
        Vec3 f = van->transform().forward();
        game.input().SetAxis("Horizontal", std::clamp((f.z * to.x - f.x * to.z) * 0.2f, -1.0f, 1.0f));
        game.input().SetAxis("Vertical", 1);
        Frames(1);
    }
    EXPECT_EQ(impacts(), 1);
}

}  // namespace
