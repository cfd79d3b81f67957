/*
 * Plays nothing, but keeps a table of live voices and a log of events that can be queried later.
 * Start, Pause, Resume and Stop write to the log; volume and pitch changes only update the voice's
 * entry.
 */
#include "platform/audio/RecordingAudio.h"

// The loop flag is ignored and no sound ends by itself: a voice counts as playing until Pause or
// Stop.
int RecordingAudio::Start(const AudioClip& clip, float volume, bool, const std::string& owner) {
    int voice = nextVoice_++;
    voices_[voice] = {clip.path, owner, true};
    voices_[voice].volume = volume;
    events_.push_back({"play", clip.path, owner});
    return voice;
}

// The clip and owner come from the voice's entry, so an unknown or stopped id logs nothing.
void RecordingAudio::Record(const char* action, int voice) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) events_.push_back({action, it->second.clip, it->second.owner});
}

void RecordingAudio::Pause(int voice) {
    Record("pause", voice);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

void RecordingAudio::Resume(int voice) {
    Record("resume", voice);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = true;
}

void RecordingAudio::Stop(int voice) {
    // Logged before the erase, because Record needs the entry.
    Record("stop", voice);
    voices_.erase(voice);
}

bool RecordingAudio::IsPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

int RecordingAudio::CountPlays(const std::string& clip) const {
    int n = 0;
    // Counts from the log, so voices stopped since are included.
    for (const Event& e : events_) n += e.action == "play" && e.clip == clip;
    return n;
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float RecordingAudio::VolumeOf(int voice) const {
    auto it = voices_.find(voice);
    // An unknown or stopped voice reads as 0, the same as a muted one.
    return it == voices_.end() ? 0.0f : it->second.volume;
}

void RecordingAudio::SetPitch(int voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

float RecordingAudio::PitchOf(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.pitch;
}
