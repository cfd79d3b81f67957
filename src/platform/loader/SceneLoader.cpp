/*
 * Switches scenes behind a loading screen, using a sequence that runs across frames on the loader
 * component. A request must name one of the loader's entries and is dropped while another load is
 * in progress. The sequence starts the file read early, so that it overlaps the minimum wait, and
 * only then asks the engine to switch.
 */
#include "platform/loader/SceneLoader.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

std::function<void()> SceneLoader::beforeSwitch;

void SceneLoader::Describe(TypeBuilder<SceneLoader>& type) {
    type.Field("scenes", &SceneLoader::scenes)
        .Field("loadingScreen", &SceneLoader::loadingScreen)
        .Field("minimumSeconds", &SceneLoader::minimumSeconds)
        .Operation("LoadScene", &SceneLoader::LoadScene);
}

SceneLoader* SceneLoader::LoadThroughLoader(std::string_view scene) {
    Engine* engine = Engine::Current();
    SceneLoader* loader = nullptr;
    if (engine) {
        engine->activeScene().ForEachObject([&](SceneObject& object) {
            // Takes the first loader found on an object that is active in the tree; loaders on
            // inactive objects are passed over.
            if (!loader && object.activeInTree()) loader = object.FindComponent<SceneLoader>();
        });
    }
    if (!loader) {
        Log::Warning("No scene loader in this scene: cannot load '" + std::string(scene) + "'");
        return nullptr;
    }
    loader->LoadScene(std::string(scene));
    // Returned even if LoadScene refused the name or was already loading, so a non-null result
    // does not prove that a load began.
    return loader;
}

void SceneLoader::LoadScene(const std::string& scene) {
    if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
        Log::Warning("The scene loader has no entry for '" + scene + "'");
        return;
    }
    if (loading_) return;
    StartSequence(Load(scene));
}

// Takes the name by value because the coroutine outlives the call that started it, and a reference
// could dangle after the first wait.
Sequence SceneLoader::Load(std::string scene) {
    loading_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    if (SceneSource* source = engine().sceneSource()) source->Prefetch(scene);
    co_await WaitReal(minimumSeconds);
    if (beforeSwitch) beforeSwitch();
    engine().RequestLoad(scene);
    // A switch ends this sequence with its scene; still here next frame, the load failed (logged):
    // take the loading screen down so the player can go on and a later load can run.
    co_await NextFrame();
    loading_ = false;
    if (loadingScreen) loadingScreen->SetActive(false);
}
