// Base of every game component: its object, its enabled flag, its timed sequences and the
// callbacks the engine makes. The order of those callbacks is written down in Engine.h.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;

// Cache-line aligned: the per-frame passes read each component's first line only.
class alignas(64) Component : public Object {
public:
    Component() = default;

    SceneObject& sceneObject() const { return *sceneObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Enabling calls OnEnabled (and later OnFirstFrame) if the object is active; disabling calls OnDisabled.
    void SetEnabled(bool enabled);
    bool activeAndEnabled() const;
    std::string_view typeName() const { return typeName_; }

    // Runs the sequence up to its first wait, then resumes it frame by frame (see Sequence.h).
    // On an inactive object the sequence is not started and a warning is logged.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    template <class T>
    T* FindComponent() const;

    // The engine's callbacks, in the order of Engine.h. Public so a type's overrides can be
    // detected at compile time (see CallbackMaskOf) and tests may call them directly.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnOverlapBegin(Collider&) {}
    virtual void OnOverlapStay(Collider&) {}
    virtual void OnOverlapEnd(Collider&) {}
    virtual void OnContactBegin(Collision&) {}
    virtual void OnGuiPass() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class Engine;
    friend class SceneObject;
    friend class Scene;

    // started, enabled and on an active object: what every pass tests, kept in one flag next to
    // the vtable pointer so a pass touches one cache line per component.
    bool live_ = false;
    void RefreshLive();
    // The lifecycle steps, each calling its callback once per change of state (order in Engine.h).
    void RunCreate();      // OnCreate, the first time only
    void Activate();    // OnEnabled (and the first-frame hook queued) if enabled on an active object
    void Deactivate();  // OnDisabled if OnEnabled ran
    void Finish();      // Deactivate, end its sequences, OnDestroyed
    SceneObject* sceneObject_ = nullptr;
    std::string_view typeName_;  // interned: lives as long as the process
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnabled ran and OnDisabled has not
    bool destroyPending_ = false;
    unsigned callbackMask_ = 0;
    int sequenceCount_ = 0;  // live sequences, so deactivation skips the scan when there are none
    friend class SequenceRunner;
};
