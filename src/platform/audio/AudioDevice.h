// What sources play through: the real sound device or the recording backend of tests and
// headless runs. Voices are ids handed out by Start; a finished voice reports not playing.
#pragma once

#include <functional>
#include <map>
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
    // Plays the voice faster and higher (above 1) or slower and lower (below 1).
    virtual void SetPitch(int voice, float pitch) = 0;
    // Changes a playing voice's volume (0 to 1, before the master volume).
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;

    // How many times each clip (by its data path) was started, by sources and one-shots alike.
    void CountPlay(const AudioClip& clip) { ++playCounts_[clip.path]; }
    const std::map<std::string, int, std::less<>>& playCounts() const { return playCounts_; }

private:
    std::map<std::string, int, std::less<>> playCounts_;
};
