#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return *Engine::Current(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::RefreshLive() { live_ = started_ && isActiveAndEnabled(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        Engine::Guarded(*this, "OnEnable", [&] { OnEnable(); });
        if (!started_) engine().QueueStart(*this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        Engine::Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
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
