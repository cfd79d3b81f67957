// A sound emitter on a scene object: one clip it plays, pauses and resumes, plus one-shots that
// play alongside. Sounds go to the engine's AudioDevice service at the engine's master volume.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1;
    bool music = false;  // music is not silenced by the sound switch (SoundEffects)

    static void Describe(TypeBuilder<AudioSource>& type);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays `oneShot` alongside, at `loudness` times the source's volume and at `pitch`.
    void PlayOnce(const std::shared_ptr<AudioClip>& oneShot, float loudness = 1, float pitch = 1);
    bool isPlaying() const;
    // The pitch of the clip now playing (1: as recorded); a later Play starts at 1 again.
    void SetPitch(float pitch);
    // Sets `volume` and, while playing, the sound's loudness.
    void SetVolume(float newVolume);
    int voice() const { return voice_; }
    bool paused() const { return paused_; }

    void OnCreate() override;
    void OnDisabled() override;

private:
    int voice_ = 0;
    bool paused_ = false;
};

// The game's sound switch as game code sets it: while off, sources that are not music start no
// sound (components with a sound of their own running, such as the engine's loop, stop it).
class SoundEffects {
public:
    static bool on();
    static void SetOn(bool on);
};

// The engine-wide master volume, as game code sets it.
class MasterVolume {
public:
    static float volume();
    static void SetVolume(float volume);
};
