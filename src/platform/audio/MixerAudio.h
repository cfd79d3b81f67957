// The desktop sound device on SDL2_mixer. Clips are decoded once per file and kept; each Start
// takes a free mixer channel (more are added when all are busy, up to kMaxChannels) and returns a
// voice id that follows its sound until the channel is reused, so a stale id never touches a
// newer sound. Ogg Vorbis clips (the level music) are not decoded whole: they stream from their
// file's bytes on SDL_mixer's one music stream, a few kilobytes decoded at a time; a later
// streamed clip takes the stream over, and a streamed voice is never re-pitched. Without a sound device (a server, CI) it logs one warning and stays silent:
// Start returns 0 and nothing plays. One MixerAudio at a time; SDL_mixer is process-wide.
//
//   MixerAudio audio;                                    // opens the default device
//   int voice = audio.Start(clip, 0.6f, true, "Music");  // loops until stopped
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class MixerAudio final : public AudioDevice {
public:
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 64;

    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int Start(const AudioClip& clip, float volume, bool loop, const std::string& owner) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    // A mixer effect on the voice's channel reads its looping clip at `pitch` times the speed.
    void SetPitch(int voice, float pitch) override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;

    bool silent() const { return !open_; }
    // Files decoded so far (those that failed included: each is tried once).
    int loadedClipCount() const { return static_cast<int>(chunks_.size()); }
    // The voice on the music stream, 0 when none has played.
    int streamedVoice() const { return stream_.voice; }
    int channelCount() const { return static_cast<int>(channelVoices_.size()); }

private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    int StartStream(const AudioClip& clip, float volume, bool loop);
    void ApplyStreamVolume();
    int FreeChannel();
    int ChannelOf(int voice) const;  // -1 once the voice's channel went to another sound

    // What the pitch effect of one channel reads; the mixer's thread owns `position`.
    struct PitchedChannel {
        const Mix_Chunk* chunk = nullptr;
        double position = 0;  // in sample frames of the chunk
        std::atomic<float> pitch{1};
        std::atomic<bool> active{false};
        std::atomic<bool> loop{false};  // a one-shot ends in silence rather than wrapping round
        int frameBytes = 4;
    };
    static void ResamplePitched(int channel, void* stream, int length, void* data);
    static void PitchedDone(int channel, void* data);

    // The clip on the music stream; SDL_mixer reads its bytes while it plays.
    struct Stream {
        Mix_Music* music = nullptr;
        std::string path;
        std::shared_ptr<const std::string> bytes;
        int voice = 0;
        float volume = 1;
    };

    std::array<PitchedChannel, kMaxChannels> pitched_;
    Stream stream_;
    float masterVolume_ = 1;
    bool open_ = false;
    bool warnedNoChannel_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: the file could not be decoded
    std::vector<int> channelVoices_;                     // the voice last started on each channel
    int nextVoice_ = 1;
};
