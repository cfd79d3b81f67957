// The host engine: scenes, the frame loop, time, deferred destruction, scene switching and the
// services the game reaches through it. One Engine is current at a time (Engine::Current()),
// so the static facades (Time, SceneSwitcher, Preferences, MasterVolume, Input) work as game code
// expects.
//
// Glossary, the engine's words and what they name:
//   SceneObject            a node of a scene: name, tag, active flag, transform, components
//   Component              behaviour attached to a scene object (Attach<T>, FindComponent<T>)
//   activeFlag/activeInTree  the object's own active flag / active with every parent, in a running scene
//   OnCreate               creation: once, when the object is first active in a running scene
//   OnEnabled/OnDisabled   the component starts / stops taking part in the frame
//   OnFirstFrame           just before the component's first every-frame call
//   OnFrame/OnLateFrame    every frame / every frame after the timed sequences
//   OnPhysicsStep          every physics step of 0.02 s of game time
//   OnOverlapBegin/Stay/End  another body enters / stays in / leaves a trigger volume
//   OnContactBegin         two bodies start touching
//   OnGuiPass              the immediate-mode GUI pass
//   OnDestroyed            end of the frame that destroyed the component, or scene unload
//   FindByTag              the first active object with a tag, active scene first
//   KeepAcrossLoads        an object that survives scene switches (persistent root)
//   Spawn                  a copy of a resource template in the running scene
//   SceneSwitcher          direct switch to a scene by name or build index, at the end of the frame
//   Preferences            the preferences store (integers by key), SQLite on disk
//   MasterVolume           the volume every audio source is multiplied by
//   PhysicsBody            a rigid body; BoxVolume, SphereVolume, CapsuleVolume are its colliders
//   timed sequence         a coroutine on a component: WaitGame, WaitReal, NextFrame
//   real time / game time  wall-clock seconds / real time times the time scale
//
// One frame, RunFrame(realDelta), in this order:
//   1. The clock advances: real time by realDelta, game time by realDelta * timeScale.
//   2. Frame-start hooks (main-thread queue of the SDKs, input).
//   3. OnFirstFrame: first-frame hook of every enabled component on an active object not yet started,
//      in the order they were enabled. A component first enabled during this pass starts next frame.
//   4. Zero or more physics steps of 0.02 s from accumulated game time (none at time scale 0,
//      at most kMaxStepsPerFrame): OnPhysicsStep of every started component, then the physics
//      hooks, which step the world and deliver trigger enter/stay/exit and collision enter.
//   5. OnFrame of every started component, in tree order (persistent objects first).
//   6. Timed sequences whose wait is over resume, in the order they were started.
//   7. OnLateFrame, in tree order.
//   8. Render hooks (cameras).
//   9. GUI: GUI-begin hooks, OnGuiPass of every started component in tree order, GUI-end hooks.
//  10. End of frame: deferred destruction, then the requested scene load, if any.
//
// Lifecycle: OnCreate when the object is first active in a running scene (for a loaded scene: after
// every object was built and every field and reference set, in tree order); OnEnabled right after
// and whenever enabled or activated again; OnDisabled on disable, deactivation and destruction;
// OnDestroyed at the end of the frame that destroyed it (and when its scene is unloaded).
// An exception escaping any callback or sequence is logged at error level naming the component and
// the callback; the rest of that callback is skipped and the frame goes on.
// Passes iterate a snapshot: a component added during a pass is first called on the next pass.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

// A service that runs at fixed points of the frame (see the order above).
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void OnFrameStart() {}
    virtual void OnFixedStep(float /*step*/) {}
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
    virtual SceneObject& BuildResource(std::string_view name, Scene& staging) = 0;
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
    // Scene loads and resource spawns that failed so far (each one logged with the scene's or
    // resource's name and what was wrong).
    int failedLoads() const { return failedLoads_; }
    // Loads at once (start-up, tests). Returns false, with the error logged, when it fails.
    bool LoadSceneNow(std::string_view name);
    // Destroys every object, kept ones included, with their callbacks; for shutting down while the
    // services the components use still exist.
    void UnloadAll();

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds the named resource template into the active scene; nullptr (error logged) if it fails.
    SceneObject* Spawn(std::string_view resourceName);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void KeepAcrossLoads(SceneObject& object);
    SceneObject* FindByTag(std::string_view tag) const;
    template <class T>
    T* FindFirstOfType() const {
        T* found = nullptr;
        auto visit = [&](const Scene& scene) {
            scene.ForEachObject([&](SceneObject& object) {
                if (!found && object.activeInTree()) found = object.FindComponent<T>();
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
    // The game's sound switch: while off, audio sources other than music start no sound.
    bool soundEffectsOn() const { return soundEffectsOn_; }
    void SetSoundEffectsOn(bool on) { soundEffectsOn_ = on; }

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

    // Used by Component, SceneObject and SequenceRunner.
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
    void RunDestroyCallbacks(SceneObject& object);
    void RunStartPass();
    void RunPass(std::vector<Component*>& list, const char* callback, void (Component::*method)());
    void ResumeSequences();
    void EndOfFrame();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void SwitchTo(std::unique_ptr<Scene> next);
    void Unload(Scene& scene);
    void ActivateScene(Scene& scene);

    Scene persistent_{"KeepAcrossLoads"};
    std::unique_ptr<Scene> active_;
    SceneSource* source_ = nullptr;
    std::string requestedScene_;
    int requestedIndex_ = -1;

    TimeState time_;
    double stepAccumulator_ = 0;
    float masterVolume_ = 1;
    bool soundEffectsOn_ = true;
    int failedLoads_ = 0;

    std::vector<void*> services_;
    std::vector<FrameHook*> hooks_;

    bool listsDirty_ = true;
    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_;
    std::vector<ObjectHandle> pendingStart_, startSnapshot_;
    std::vector<std::unique_ptr<SequenceRunner>> sequences_;
    std::vector<ObjectHandle> destroyQueue_;
    Engine* previous_ = nullptr;
};
