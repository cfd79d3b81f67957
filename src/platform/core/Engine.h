// The host engine: scenes, the frame loop, time, deferred destruction, scene switching and the
// services the game reaches through it. One Engine is current at a time (Engine::Current()),
// so the static facades (Time, SceneManager, PlayerPrefs, AudioListener) work as game code expects.
//
// One frame, RunFrame(realDelta), in this order:
//   1. The clock advances: real time by realDelta, game time by realDelta * timeScale.
//   2. Frame-start hooks (main-thread queue of the SDKs, input).
//   3. Start: first-frame hook of every enabled component on an active object not yet started,
//      in the order they were enabled. A component first enabled during this pass starts next frame.
//   4. Zero or more physics steps of 0.02 s from accumulated game time (none at time scale 0,
//      at most kMaxStepsPerFrame): FixedUpdate of every started component, then the physics
//      hooks, which step the world and deliver trigger enter/stay/exit and collision enter.
//   5. Update of every started component, in tree order (persistent objects first).
//   6. Timed sequences whose wait is over resume, in the order they were started.
//   7. LateUpdate, in tree order.
//   8. Render hooks (cameras).
//   9. GUI: GUI-begin hooks, OnGUI of every started component in tree order, GUI-end hooks.
//  10. End of frame: deferred destruction, then the requested scene load, if any.
//
// Lifecycle: Awake when the object is first active in a running scene (for a loaded scene: after
// every object was built and every field and reference set, in tree order); OnEnable right after
// and whenever enabled or activated again; OnDisable on disable, deactivation and destruction;
// OnDestroy at the end of the frame that destroyed it (and when its scene is unloaded).
// An exception escaping any callback or sequence is logged at error level naming the component and
// the callback; the rest of that callback is skipped and the frame goes on.
// Passes iterate a snapshot: a component added during a pass is first called on the next pass.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

// A service that runs at fixed points of the frame (see the order above).
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void OnFrameStart() {}
    virtual void OnPhysicsStep(float /*step*/) {}
    virtual void OnRender() {}
    virtual void OnGuiBegin() {}
    virtual void OnGuiEnd() {}
    // Called before a scene's objects are freed (unload, or a failed load's staging scene).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

// Where scenes and resource templates come from (the scene-data reader, or code in tests).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // -1 when the name is not in the roster.
    virtual int BuildIndexOf(std::string_view name) const = 0;
    // Empty when no scene has the index.
    virtual std::string NameAtBuildIndex(int index) const = 0;
    // Builds the named scene's objects into `staging`, which is not running yet. Throws
    // std::runtime_error with a clear message on bad or missing data.
    virtual void BuildScene(std::string_view name, Scene& staging) = 0;
    // Builds the named resource template as one root object of `staging`; throws like BuildScene.
    virtual GameObject& BuildResource(std::string_view name, Scene& staging) = 0;
    // May start reading the named scene in the background, so a later BuildScene is quicker.
    virtual void Prefetch(std::string_view /*name*/) {}
};

class Engine {
public:
    static constexpr int kMaxStepsPerFrame = 8;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static facades use; the most recently constructed one still alive.
    static Engine* Current();

    void RunFrame(float realDelta);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return persistent_; }

    // Scene switching. Requests take effect at the end of the frame; a failed load logs the error
    // and keeps the current scene.
    void SetSceneSource(SceneSource* source) { source_ = source; }
    SceneSource* sceneSource() const { return source_; }
    void RequestLoad(std::string name);
    void RequestLoad(int buildIndex);
    bool loadRequested() const { return !requestedScene_.empty() || requestedIndex_ >= 0; }
    // Loads at once (start-up, tests). Returns false, with the error logged, when it fails.
    bool LoadSceneNow(std::string_view name);
    // Destroys every object, kept ones included, with their callbacks; for shutting down while the
    // services the components use still exist.
    void UnloadAll();

    // Objects.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the named resource template into the active scene; nullptr (error logged) if it fails.
    GameObject* Instantiate(std::string_view resourceName);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* FindWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        auto visit = [&](const Scene& scene) {
            scene.ForEachObject([&](GameObject& object) {
                if (!found && object.activeInHierarchy()) found = object.GetComponent<T>();
            });
        };
        visit(persistent_);
        if (!found) visit(*active_);
        return found;
    }

    // Time and volume.
    const TimeState& time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale > 0 ? scale : 0; }
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume) { masterVolume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume); }

    // Services: one instance per type, owned elsewhere.
    template <class T>
    void SetService(T* service) {
        size_t id = ServiceId<T>();
        if (services_.size() <= id) services_.resize(id + 1, nullptr);
        services_[id] = service;
    }
    template <class T>
    T* service() const {
        size_t id = ServiceId<T>();
        return id < services_.size() ? static_cast<T*>(services_[id]) : nullptr;
    }
    void AddHook(FrameHook& hook) { hooks_.push_back(&hook); }
    void RemoveHook(FrameHook& hook);

    // Used by Component, GameObject and SequenceRunner.
    void StartSequence(Component& owner, Sequence sequence);
    void StopSequences(Component& owner);
    void MarkDirty() { listsDirty_ = true; }
    void QueueStart(Component& component) { pendingStart_.push_back(component.handle()); }
    // Calls f, logging an escaping exception as an error of `component` in `callback`.
    template <class F>
    static void Guarded(Component& component, const char* callback, F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackError(component, callback, e.what());
        } catch (...) {
            LogCallbackError(component, callback, "unknown exception");
        }
    }
    static void LogCallbackError(Component& component, const char* callback, const char* what) noexcept;

private:
    static size_t NextServiceId();
    template <class T>
    static size_t ServiceId() {
        static const size_t id = NextServiceId();
        return id;
    }
    void RebuildLists();
    void RunDestroyCallbacks(GameObject& object);
    void RunStartPass();
    void RunPass(std::vector<Component*>& list, const char* callback, void (Component::*method)());
    void ResumeSequences();
    void EndOfFrame();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void SwitchTo(std::unique_ptr<Scene> next);
    void Unload(Scene& scene);
    void ActivateScene(Scene& scene);

    Scene persistent_{"DontDestroyOnLoad"};
    std::unique_ptr<Scene> active_;
    SceneSource* source_ = nullptr;
    std::string requestedScene_;
    int requestedIndex_ = -1;

    TimeState time_;
    double stepAccumulator_ = 0;
    float masterVolume_ = 1;

    std::vector<void*> services_;
    std::vector<FrameHook*> hooks_;

    bool listsDirty_ = true;
    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_;
    std::vector<ObjectHandle> pendingStart_, startSnapshot_;
    std::vector<std::unique_ptr<SequenceRunner>> sequences_;
    std::vector<ObjectHandle> destroyQueue_;
    Engine* previous_ = nullptr;
};
