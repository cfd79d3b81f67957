/*
 * Forwards scene loads and queries to the current engine. With no engine, load requests are
 * dropped, the active name reads as an empty string and the build index as -1.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

void SceneManager::LoadScene(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->RequestLoad(std::string(name));
}

void SceneManager::LoadScene(int buildIndex) {
    if (Engine* engine = Engine::Current()) engine->RequestLoad(buildIndex);
}

std::string SceneManager::ActiveSceneName() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene().name() : std::string();
}

int SceneManager::ActiveSceneBuildIndex() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene().buildIndex() : -1;
}
