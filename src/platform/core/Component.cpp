/*
 * Moves a component through creation, enabling, disabling and destruction, each step guarded by a
 * flag so that repeating it does nothing. Callbacks run inside Engine::Guarded, so one that throws
 * is logged and the step still finishes. The frame passes read only the cached live_, which
 * therefore has to be refreshed when started_, enabled_ or the object's active state changes.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"

Transform& Component::transform() const { return sceneObject_->transform(); }

Engine& Component::engine() const { return *Engine::Current(); }

bool Component::activeAndEnabled() const { return enabled_ && sceneObject_ && sceneObject_->activeInTree(); }

void Component::RefreshLive() { live_ = started_ && activeAndEnabled(); }

void Component::RunCreate() {
    if (created_) return;
    created_ = true;
    Engine::Guarded(*this, "OnCreate", [&] { OnCreate(); });
}

void Component::Activate() {
    if (!enabled_ || enabledCalled_ || !sceneObject_ || !sceneObject_->activeInTree()) return;
    // Set before the callback, so if OnEnabled disables its own component, Deactivate sees the
    // flag and OnDisabled still runs.
    enabledCalled_ = true;
    Engine::Guarded(*this, "OnEnabled", [&] { OnEnabled(); });
    if (Engine* engine = Engine::Current(); engine && !started_) engine->QueueStart(*this);
}

void Component::Deactivate() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    Engine::Guarded(*this, "OnDisabled", [&] { OnDisabled(); });
}

void Component::Finish() {
    // OnDisabled has to come before OnDestroyed. A component that was never created ends here
    // without OnDestroyed.
    live_ = false;
    Deactivate();
    StopAllSequences();
    if (!created_) return;
    created_ = false;
    Engine::Guarded(*this, "OnDestroyed", [&] { OnDestroyed(); });
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
    if (!created_) return;  // not created yet: its creation will enable it
    if (enabled) Activate();
    else Deactivate();
}

void Component::StartSequence(Sequence sequence) {
    if (!sceneObject_ || !sceneObject_->activeInTree()) {
        Log::Warning("A timed sequence of " + std::string(typeName_) + " cannot start: its object '" +
                     (sceneObject_ ? sceneObject_->name() : std::string("?")) + "' is inactive");
        return;
    }
    engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    // The count check also lets a component without sequences finish when no engine is current,
    // since engine() dereferences Current().
    if (sequenceCount_ > 0) engine().StopSequences(*this);
}
