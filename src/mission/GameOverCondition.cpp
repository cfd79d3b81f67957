/*
 * Raises the shared GameOver flag when an object tagged "Player" hits this one while it is armed.
 */
#include "mission/GameOverCondition.h"

#include "hud/GUICOntroller.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"

void GameOverCondition::Describe(TypeBuilder<GameOverCondition>& type) { type.Field("flag", &GameOverCondition::flag); }

void GameOverCondition::OnContactBegin(Collision& collision) {
    if (collision.sceneObject && collision.sceneObject->HasTag("Player") && flag) {
        GUICOntroller::GameOver = true;
        // Disarms this obstacle alone; others keep their own flag.
        flag = false;
    }
}
