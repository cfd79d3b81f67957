#include "state/SceneRoster.h"

#include "platform/core/SceneManager.h"
#include "platform/loader/SceneLoader.h"

void SceneRoster::LoadDirect(std::string_view scene) { SceneManager::LoadScene(scene); }

void SceneRoster::LoadDirect(int buildIndex) { SceneManager::LoadScene(buildIndex); }

void SceneRoster::LoadThroughLoader(std::string_view scene) { SceneLoader::LoadThroughLoader(scene); }
