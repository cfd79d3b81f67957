// The scene loader package: a loader object in a scene holds one entry per scene it may load.
// A load shows the loading screen, reads the new scene in the background, waits at least
// `minimumSeconds` of real time, runs the before-switch hook and then switches.
//
//   SceneLoader::LoadThroughLoader("levels");   // finds the loader of the current scene
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class SceneLoader : public Component {
public:
    std::vector<std::string> scenes;   // the scene names this loader has entries for
    Ref<SceneObject> loadingScreen;     // shown while loading; may be empty
    float minimumSeconds = 0.5f;

    static void Describe(TypeBuilder<SceneLoader>& type);

    // Runs just before a loader load switches scenes (the ads code hides its native banner here).
    static std::function<void()> beforeSwitch;

    // Finds the loader object of the current scene and asks it to load `scene`; returns that
    // loader. Without a loader, logs a warning, does nothing and returns nullptr.
    static SceneLoader* LoadThroughLoader(std::string_view scene);

    // Loads `scene` if this loader has an entry for it; otherwise logs a warning.
    void LoadScene(const std::string& scene);
    bool loading() const { return loading_; }

private:
    Sequence Load(std::string scene);
    bool loading_ = false;
};
