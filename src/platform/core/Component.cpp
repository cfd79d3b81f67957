#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return *Engine::Current(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::RefreshLive() { live_ = started_ && isActiveAndEnabled(); }

void Component::Awaken() {
    if (awoken_) return;
    awoken_ = true;
    Engine::Guarded(*this, "Awake", [&] { Awake(); });
}

void Component::Activate() {
    if (!enabled_ || enabledCalled_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    enabledCalled_ = true;
    Engine::Guarded(*this, "OnEnable", [&] { OnEnable(); });
    if (Engine* engine = Engine::Current(); engine && !started_) engine->QueueStart(*this);
}

void Component::Deactivate() {
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    Engine::Guarded(*this, "OnDisable", [&] { OnDisable(); });
}

void Component::Finish() {
    live_ = false;
    Deactivate();
    StopAllSequences();
    if (!awoken_) return;
    awoken_ = false;
    Engine::Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
    if (!awoken_) return;  // not created yet: its creation will enable it
    if (enabled) Activate();
    else Deactivate();
}

void Component::StartSequence(Sequence sequence) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("A timed sequence of " + std::string(typeName_) + " cannot start: its object '" +
                     (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive");
        return;
    }
    engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (sequenceCount_ > 0) engine().StopSequences(*this);
}
