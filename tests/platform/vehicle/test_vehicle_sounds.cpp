// The van's sounds on the real driving scene: the engine's loop follows the revs and the sound
// switch, and a crash is heard.
#include <algorithm>

#include "../../support/GameFixture.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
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
