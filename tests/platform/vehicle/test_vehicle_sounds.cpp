// The van's sounds on the real driving scene: the engine's loop follows the revs and the sound
// switch, a crash is heard, the brakes squeal when stamped on at speed and the tyres scrub in
// hard turns.
#include <algorithm>

#include "../../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"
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
    Find("Van")->FindComponent<VehicleSounds>()->OnContactBegin(hard);
    EXPECT_EQ(audio().CountPlays("sounds/crash.wav"), 0);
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

TEST_F(VanSounds, DrivingIntoABarrierIsHeard) {
    SceneObject* barrier = Find("Levels/Lev1/Obstacles/Barrier1");
    SceneObject* van = Find("Van");
    for (int i = 0; i < 60 * 60 && audio().CountPlays("sounds/crash.wav") == 0; ++i) {
        Vec3 to = barrier->transform().position() - van->transform().position();
        Vec3 f = van->transform().forward();
        game.input().SetAxis("Horizontal", std::clamp((f.z * to.x - f.x * to.z) * 0.2f, -1.0f, 1.0f));
        game.input().SetAxis("Vertical", 1);
        Frames(1);
    }
    EXPECT_EQ(audio().CountPlays("sounds/crash.wav"), 1);
}

}  // namespace
