/*
 * Keeps one shared horn player alive across scene loads. The first one created registers itself
 * and is kept; a later copy finds the place taken and destroys itself.
 */
#include "hud/SoundManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"

void SoundManager::Describe(TypeBuilder<SoundManager>& type) {
    type.Field("horn", &SoundManager::horn).Operation("playHorn", &SoundManager::playHorn);
}

SoundManager* SoundManager::Instance() {
    // Searches the scene when nothing is registered yet; the result is null if there is none, and
    // the next call searches again.
    if (!_instance)
        if (Engine* engine = Engine::Current()) _instance = Ref<SoundManager>(engine->FindFirstOfType<SoundManager>());
    return _instance.get();
}

void SoundManager::OnCreate() {
    if (!_instance) {
        _instance = this;
        engine().KeepAcrossLoads(sceneObject());
    } else if (_instance.get() != this) {
        engine().Destroy(*this);
    }
}

void SoundManager::playHorn() {
    if (auto* source = FindComponent<AudioSource>())
        source->PlayOnce(horn);
    else
        Log::Warning("The sound manager '" + sceneObject().Path() + "' has no audio source for the horn");
}
