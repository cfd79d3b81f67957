#include "app/GameComponents.h"

#include "flow/LevelManager.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/loader/SceneLoader.h"

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<SceneLoader>("SceneLoader");
    registry.Register<LevelManager>("LevelManager");
    registry.Register<LevelsGUI>("LevelsGUI");
}
