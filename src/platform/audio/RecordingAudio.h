// Audio backend for tests and headless runs: plays nothing, remembers everything.
// A voice plays until stopped (clips have no length here), unless it was a one-shot.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

class RecordingAudio : public AudioDevice {
public:
    struct Event {
        std::string action;  // "play", "pause", "resume", "stop"
        std::string clip;
        std::string owner;
    };
    int Start(const AudioClip& clip, float volume, bool loop, const std::string& owner) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;
    // The voice's volume as last started or set; 0 for a voice that is not there.
    float VolumeOf(int voice) const;
    // The voice's pitch (1 unless set); 0 for a voice that is not there.
    float PitchOf(int voice) const;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    const std::vector<Event>& events() const { return events_; }
    int CountPlays(const std::string& clip) const;
    float masterVolume() const { return masterVolume_; }
    void Clear() { events_.clear(); }

private:
    struct Voice {
        std::string clip, owner;
        bool playing = true;
        float pitch = 1;
        float volume = 1;
    };
    void Record(const char* action, int voice);
    std::map<int, Voice> voices_;
    std::vector<Event> events_;
    int nextVoice_ = 1;
    float masterVolume_ = 1;
};
