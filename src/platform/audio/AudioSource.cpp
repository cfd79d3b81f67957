/*
 * Tracks one voice per source and forwards its control to the AudioDevice of the current engine;
 * with no engine or no device, nothing is played. A `voice_` of 0 means there is no voice to
 * control, and `paused_` matters only beside a nonzero one. The sound switch and master volume
 * live in the engine, and the static classes only pass them on.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

namespace {
AudioDevice* Device() {
    Engine* engine = Engine::Current();
    return engine ? engine->service<AudioDevice>() : nullptr;
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("music", &AudioSource::music)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnCreate() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::Play() {
    AudioDevice* device = Device();
    if (!device || !clip) return;
    // The old voice stops before the sound switch is checked, so with effects off a Play still
    // silences what this source had running.
    if (voice_) device->Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!music && !SoundEffects::on()) return;
    voice_ = device->Start(*clip, volume, loop, sceneObject().name());
    // Counted even when Start returned 0, so the tally holds attempts rather than sounds heard.
    device->CountPlay(*clip);
    paused_ = false;
}

void AudioSource::Pause() {
    // The `paused_` test makes a second Pause do nothing, so callers may repeat it each frame.
    if (AudioDevice* device = Device(); device && voice_ && !paused_) {
        device->Pause(voice_);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (AudioDevice* device = Device(); device && voice_ && paused_) {
        device->Resume(voice_);
        paused_ = false;
    }
}

void AudioSource::Stop() {
    if (AudioDevice* device = Device(); device && voice_) device->Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& oneShot, float loudness, float pitch) {
    if (!music && !SoundEffects::on()) return;
    if (AudioDevice* device = Device(); device && oneShot) {
        // The voice is not stored, so Pause, Stop and SetVolume on this source do not reach a
        // one-shot. A volume of 0.5 and a loudness of 0.6 start it at 0.3.
        const int shot = device->Start(*oneShot, volume * loudness, false, sceneObject().name());
        if (shot && pitch != 1) device->SetPitch(shot, pitch);
        device->CountPlay(*oneShot);
    }
}

void AudioSource::SetVolume(float newVolume) {
    volume = newVolume;
    if (AudioDevice* device = Device(); device && voice_) device->SetVolume(voice_, newVolume);
}

void AudioSource::SetPitch(float pitch) {
    if (AudioDevice* device = Device(); device && voice_) device->SetPitch(voice_, pitch);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Device();
    // `voice_` stays nonzero after a sound ends by itself, so the device has to be asked.
    return device && voice_ && device->IsPlaying(voice_);
}

bool SoundEffects::on() {
    Engine* engine = Engine::Current();
    // Without an engine the switch counts as on.
    return !engine || engine->soundEffectsOn();
}

void SoundEffects::SetOn(bool on) {
    if (Engine* engine = Engine::Current()) engine->SetSoundEffectsOn(on);
}

float MasterVolume::volume() {
    Engine* engine = Engine::Current();
    return engine ? engine->masterVolume() : 1.0f;
}

void MasterVolume::SetVolume(float volume) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    engine->SetMasterVolume(volume);
    // The value is read back from the engine, so the device gets exactly what the engine kept.
    if (AudioDevice* device = engine->service<AudioDevice>()) device->SetMasterVolume(engine->masterVolume());
}
