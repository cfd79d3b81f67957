/*
 * Passes each request straight on: direct loads go to SceneSwitcher, loads with a loading screen
 * to SceneLoader.
 */
#include "state/SceneRoster.h"

#include "platform/core/SceneSwitcher.h"
#include "platform/loader/SceneLoader.h"

void SceneRoster::LoadDirect(std::string_view scene) { SceneSwitcher::SwitchTo(scene); }

void SceneRoster::LoadDirect(int buildIndex) { SceneSwitcher::SwitchTo(buildIndex); }

void SceneRoster::LoadThroughLoader(std::string_view scene) { SceneLoader::LoadThroughLoader(scene); }
