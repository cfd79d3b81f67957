// The persistent sound manager: one for the whole run, and horn presses that overlap.
#include "DrivingScene.h"

#include "hud/SoundManager.h"
#include "platform/audio/AudioSource.h"

namespace {

using SoundManagerTest = DrivingScene;

TEST_F(SoundManagerTest, TheFirstSoundManagerLivesOnAndALaterCopyRemovesOnlyItself) {
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().scene(), &game->engine().persistentScene());
    ASSERT_TRUE(game->LoadScene("1"));  // a second scene holding one
    Frames(1);
    EXPECT_EQ(SoundManager::Instance(), first);
    int managers = 0;
    game->engine().activeScene().ForEachObject([&](SceneObject& o) { managers += o.FindComponent<SoundManager>() != nullptr; });
    game->engine().persistentScene().ForEachObject([&](SceneObject& o) { managers += o.FindComponent<SoundManager>() != nullptr; });
    EXPECT_EQ(managers, 1);
    // The copy's object stays, with what else it carries.
    SceneObject* copy = Find("SoundManager");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->FindComponent<AudioSource>(), nullptr);
}

TEST_F(SoundManagerTest, RapidHornPressesOverlapRatherThanRestart) {
    SoundManager* manager = SoundManager::Instance();
    for (int i = 0; i < 3; ++i) manager->playHorn();
    int playing = 0;
    for (const auto& e : audio().events()) playing += e.action == "play" && e.clip == "sounds/horn.wav";
    EXPECT_EQ(playing, 3);
}

}  // namespace
