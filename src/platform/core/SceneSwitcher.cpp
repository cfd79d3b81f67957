/*
 * Passes scene changes to the current engine as load requests and reads the active scene back from
 * it. Without an engine, requests are dropped and the queries give an empty name or -1.
 */
#include "platform/core/SceneSwitcher.h"

#include "platform/core/Engine.h"

void SceneSwitcher::SwitchTo(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->RequestLoad(std::string(name));
}

void SceneSwitcher::SwitchTo(int buildIndex) {
    if (Engine* engine = Engine::Current()) engine->RequestLoad(buildIndex);
}

std::string SceneSwitcher::ActiveSceneName() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene().name() : std::string();
}

int SceneSwitcher::ActiveSceneBuildIndex() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene().buildIndex() : -1;
}
