// A fatal obstacle: the van's first physical collision with it loses the level.
#pragma once

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class GameOverCondition : public Component {
public:
    bool flag = true;  // armed; the scene may disarm it

    static void Describe(TypeBuilder<GameOverCondition>& type);

    void OnContactBegin(Collision& collision) override;
};
