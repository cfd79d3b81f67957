#include "mission/GameOverCondition.h"

#include "hud/GUICOntroller.h"
#include "platform/core/GameObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/Collision.h"

void GameOverCondition::Describe(TypeBuilder<GameOverCondition>& type) { type.Field("flag", &GameOverCondition::flag); }

void GameOverCondition::OnCollisionEnter(Collision& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player") && flag) {
        GUICOntroller::GameOver = true;
        flag = false;
    }
}
