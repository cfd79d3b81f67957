// The in-game controller of the driving scene. This first version puts every level into its
// starting state (time scale, master volume, music on, end-of-level flags) and holds what the
// passenger mission signals it with: the two end-of-level flags, its single instance and the
// group of on-screen gameplay buttons the mission hides while the van is held.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class GUICOntroller : public Component {
public:
    static inline bool LevelComplete = false;  // level won, waiting to be shown
    static inline bool GameOver = false;       // level lost, waiting to be shown
    static inline GUICOntroller* _instance = nullptr;  // the current driving scene's controller

    Ref<SceneObject> GamePlayButtons;

    static void Describe(TypeBuilder<GUICOntroller>& type);

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
};
