// The level selection screen: one button per level, a lock overlay on every level still locked,
// the screen's loading panel, and the way back to the main menu. Pressing an open level stores its
// number (which the driving scene reads on its first frame), shows interstitial slot 1 behind the
// ads controller's loading overlay when ads can be shown, shows the loading panel for 1 s of game
// time and loads the driving scene through the scene loader.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class LevelsGUI : public Component {
public:
    // Selected level, 1-based; 0 until a level is chosen in this run. Never reset.
    static inline int levelNumber = 0;

    std::vector<Ref<SceneObject>> locks;  // entry K - 2 is the lock overlay of level K (2..15)
    Ref<SceneObject> Loading;             // the screen's loading panel

    static void Describe(TypeBuilder<LevelsGUI>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    // Level buttons; scene data gives each its own level number (1..15, checked at load).
    void Level(int n);  // level 1: always open
    void Level2(int n);
    void Level3(int n);
    void Level4(int n);
    void Level5(int n);
    void Level6(int n);
    void Level7(int n);
    void Level8(int n);
    void Level9(int n);
    void Level10(int n);
    void Level11(int n);
    void Level12(int n);
    void Level13(int n);
    void Level14(int n);
    void Level15(int n);
    void BackBtn();

private:
    // The button of level `level`: starts level `n` when `level` is open.
    void OpenLevel(int level, int n);
    void HideLock(int level);
    Sequence loadLevel();
};
