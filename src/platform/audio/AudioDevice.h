// What sources play through: the real sound device or the recording backend of tests and
// headless runs. Voices are ids handed out by Start; a finished voice reports not playing.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // `owner` names the source's object, for the record.
    virtual int Start(const AudioClip& clip, float volume, bool loop, const std::string& owner) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
};
