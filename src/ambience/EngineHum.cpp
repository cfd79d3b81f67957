/*
 * Derives the sound from two measurements per frame, the distance to the object tagged Player for
 * the volume and the body's speed for the pitch; that object is looked up once, on the first
 * frame.
 */
#include "ambience/EngineHum.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/PhysicsBody.h"

void EngineHum::Describe(TypeBuilder<EngineHum>& type) {
    type.Field("hearingDistance", &EngineHum::hearingDistance).Field("loudest", &EngineHum::loudest);
}

void EngineHum::OnFirstFrame() { listener_ = Ref<SceneObject>(engine().FindByTag("Player")); }

void EngineHum::OnFrame() {
    auto* sound = FindComponent<AudioSource>();
    if (!sound || !listener_) return;
    float distance = Distance(transform().position(), listener_->transform().position());
    if (distance >= hearingDistance) {
        if (sound->isPlaying()) sound->Stop();
        return;
    }
    if (!sound->isPlaying()) sound->Play();
    float nearness = 1 - distance / hearingDistance;
    // Squaring makes the sound fall off quickly: at half the hearing distance the default volume
    // is 0.5 * 0.25 = 0.125.
    sound->SetVolume(loudest * nearness * nearness);
    auto* body = FindComponent<PhysicsBody>();
    float speed = body ? body->velocity().Length() : 0;
    // A car without a body hums at 0.7; the upper limit is reached at a speed of 13.5.
    sound->SetPitch(std::clamp(0.7f + speed / 15, 0.7f, 1.6f));
}
