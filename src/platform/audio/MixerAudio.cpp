/*
 * Plays sounds by two routes chosen in Start: clips with an Ogg signature go to the single music
 * stream, the others are decoded into cached chunks and played on mixer channels. Both draw ids
 * from one counter, and the control methods test for the stream's voice first, then look the id up
 * among the channels. Pitch is a channel effect run on the mixer's thread, sharing a
 * PitchedChannel with the game thread. If the constructor fails, `open_` stays false and Start
 * returns 0.
 */
#include "platform/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace {
// Rounds onto the mixer's scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and 1.7 is clamped to
// 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Goes by the content, not the file extension. Empty or shorter data compares unequal and counts
// as not Ogg.
bool IsOggFile(const AudioClip& clip) { return clip.bytes && clip.bytes->compare(0, 4, "OggS") == 0; }
}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound device (") + SDL_GetError() + "): the game plays silently");
        return;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device (") + Mix_GetError() + "): the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Sized by what the mixer really allocated, so that `channelVoices_` has one entry per
    // channel.
    channelVoices_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    // Not fatal: the chunk route still works, so the device opens anyway.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Warning(std::string("SDL_mixer cannot decode Ogg Vorbis (") + Mix_GetError() + "): the music stays silent");
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback halts first, because the mixer may still be reading the music and chunks freed
    // below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (stream_.music) Mix_FreeMusic(stream_.music);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The null entry is inserted before decoding, so a file that fails is remembered as null and is
// neither tried nor logged again. Returned chunks belong to the cache and live until the
// destructor.
Mix_Chunk* MixerAudio::Chunk(const AudioClip& clip) {
    auto [it, added] = chunks_.try_emplace(clip.path, nullptr);
    if (added) {
        SDL_RWops* bytes = clip.bytes ? SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size())) : nullptr;
        it->second = bytes ? Mix_LoadWAV_RW(bytes, /*freesrc=*/1) : nullptr;
        if (!it->second) Log::Error("Sound " + clip.path + ": cannot decode it: " + Mix_GetError());
    }
    return it->second;
}

// Prefers an idle channel; when all are busy it doubles the count, 16 to 32 to 64, and returns the
// first new index, such as 16. At the limit, or if the mixer adds none, the result is -1.
int MixerAudio::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0 || channelCount() >= kMaxChannels) return channel;
    int first = channelCount();
    channelVoices_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(first * 2, kMaxChannels))), 0);
    return channelCount() > first ? first : -1;
}

int MixerAudio::StartStream(const AudioClip& clip, float volume, bool loop) {
    // A replay of the same path reuses the loaded music. Another path halts and frees the old
    // music before its bytes are released by the reset.
    if (stream_.path != clip.path) {
        Mix_HaltMusic();
        if (stream_.music) Mix_FreeMusic(stream_.music);
        stream_ = Stream{};
        stream_.path = clip.path;
        // Shares ownership of the bytes: SDL_RWFromConstMem does not copy them, and the music is
        // decoded from them while it plays.
        stream_.bytes = clip.bytes;
        SDL_RWops* bytes = SDL_RWFromConstMem(clip.bytes->data(), static_cast<int>(clip.bytes->size()));
        stream_.music = bytes ? Mix_LoadMUS_RW(bytes, /*freesrc=*/1) : nullptr;
        if (!stream_.music) Log::Error("Sound " + clip.path + ": cannot stream it: " + Mix_GetError());
    }
    if (!stream_.music) return 0;
    stream_.volume = volume;
    ApplyStreamVolume();
    // Mix_PlayMusic takes a number of plays, so 1 means once; Mix_PlayChannel takes a number of
    // repeats, so there 0 means once.
    if (Mix_PlayMusic(stream_.music, loop ? -1 : 1) < 0) {
        Log::Warning("Sound " + clip.path + " did not start: " + Mix_GetError());
        return 0;
    }
    stream_.voice = nextVoice_++;
    return stream_.voice;
}

// SDL_mixer's master volume leaves the music stream alone, so the stream takes both here.
void MixerAudio::ApplyStreamVolume() { Mix_VolumeMusic(MixerVolume(stream_.volume * masterVolume_)); }

int MixerAudio::Start(const AudioClip& clip, float volume, bool loop, const std::string& owner) {
    if (!open_) return 0;
    if (IsOggFile(clip)) return StartStream(clip, volume, loop);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int channel = FreeChannel();
    if (channel < 0) {
        if (!warnedNoChannel_)
            Log::Warning("All " + std::to_string(kMaxChannels) + " sound channels are busy: " + clip.path + " of " +
                         owner + " and later sounds are dropped while they are");
        warnedNoChannel_ = true;
        return 0;
    }
    // Finding a channel ends the busy spell, so the next one is logged again, once.
    warnedNoChannel_ = false;
    Mix_Volume(channel, MixerVolume(volume));  // before it starts, so no first buffer is louder
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Sound " + clip.path + " did not start: " + Mix_GetError());
        return 0;
    }
    int voice = nextVoice_++;
    // Overwriting the entry retires the id of the channel's earlier sound; ChannelOf then gives -1
    // for it. Ids start at 1, which leaves 0 for "no voice".
    channelVoices_[static_cast<size_t>(channel)] = voice;
    if (channel < kMaxChannels) pitched_[static_cast<size_t>(channel)].loop = loop;
    return voice;
}

int MixerAudio::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    auto it = std::find(channelVoices_.begin(), channelVoices_.end(), voice);
    return it == channelVoices_.end() ? -1 : static_cast<int>(it - channelVoices_.begin());
}

void MixerAudio::Pause(int voice) {
    if (voice > 0 && voice == stream_.voice) {
        Mix_PauseMusic();
        return;
    }
    // A finished voice keeps its channel entry until reuse, hence the check that it is still
    // playing.
    if (int channel = ChannelOf(voice); channel >= 0 && Mix_Playing(channel)) Mix_Pause(channel);
}

void MixerAudio::Resume(int voice) {
    if (voice > 0 && voice == stream_.voice) {
        Mix_ResumeMusic();
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void MixerAudio::Stop(int voice) {
    if (voice > 0 && voice == stream_.voice) {
        Mix_HaltMusic();
        stream_.voice = 0;
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoices_[static_cast<size_t>(channel)] = 0;
    }
}

bool MixerAudio::IsPlaying(int voice) const {
    // The mixer reports paused music as playing, so both questions are needed; channels below work
    // the same way.
    if (voice > 0 && voice == stream_.voice) return Mix_PlayingMusic() && !Mix_PausedMusic();
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

void MixerAudio::SetVolume(int voice, float volume) {
    if (voice > 0 && voice == stream_.voice) {
        stream_.volume = volume;
        ApplyStreamVolume();
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudio::SetPitch(int voice, float pitch) {
    int channel = ChannelOf(voice);
    if (channel < 0 || channel >= kMaxChannels) return;
    PitchedChannel& state = pitched_[static_cast<size_t>(channel)];
    state.pitch = std::clamp(pitch, 0.25f, 4.0f);
    // The effect is already running and reads the new pitch at its next buffer.
    if (state.active) return;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    // The resampler reads and writes native signed 16-bit samples only; with another output format
    // the pitch stays unchanged.
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels < 1) return;
    state.chunk = chunk;
    state.frameBytes = 2 * channels;
    state.position = 0;
    // Registered last, since the mixer's thread may call the effect at once and needs the chunk,
    // frame size and position in place.
    state.active = Mix_RegisterEffect(channel, ResamplePitched, PitchedDone, &state) != 0;
}

// On the mixer's thread: the channel's buffer is rewritten from the clip read at the pitch's
// speed (linear interpolation, wrapping round a loop; a one-shot goes silent at its end), before
// the mixer applies the volume.
void MixerAudio::ResamplePitched(int, void* stream, int length, void* data) {
    auto& state = *static_cast<PitchedChannel*>(data);
    const auto* source = reinterpret_cast<const Sint16*>(state.chunk->abuf);
    const int channels = state.frameBytes / 2;
    // A frame is one sample for each output channel: in stereo it takes 4 bytes, so a chunk of
    // 8820 bytes has 2205 frames.
    const auto frames = static_cast<double>(state.chunk->alen / static_cast<Uint32>(state.frameBytes));
    if (frames < 2) return;
    const double step = state.pitch.load(std::memory_order_relaxed);
    const bool loop = state.loop.load(std::memory_order_relaxed);
    auto* out = static_cast<Sint16*>(stream);
    const int outFrames = length / state.frameBytes;
    double position = state.position;
    for (int f = 0; f < outFrames; ++f) {
        if (!loop && position >= frames - 1) {  // a one-shot read faster than it plays has ended
            std::fill(out + f * channels, out + outFrames * channels, Sint16{0});
            break;
        }
        const auto at = static_cast<size_t>(position);
        // The last frame of a loop blends into frame 0, so the seam is interpolated too.
        const size_t next = at + 1 < static_cast<size_t>(frames) ? at + 1 : 0;
        const double t = position - static_cast<double>(at);
        for (int c = 0; c < channels; ++c) {
            const double a = source[at * channels + c], b = source[next * channels + c];
            // Position 10.25 between samples 100 and 200 gives 125.
            out[f * channels + c] = static_cast<Sint16>(a + (b - a) * t);
        }
        position += step;
        if (position >= frames) position -= frames;
    }
    // Carried to the next call, so consecutive buffers join without a jump.
    state.position = position;
}

// Called when the effect leaves the channel; clearing `active` lets SetPitch register it anew for
// a later sound.
void MixerAudio::PitchedDone(int, void* data) { static_cast<PitchedChannel*>(data)->active = false; }

void MixerAudio::SetMasterVolume(float volume) {
    if (!open_) return;
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(MixerVolume(volume));
    // The stream gets the product: a stream volume of 0.6 under a master of 0.5 is 0.3, or 38 of
    // 128.
    ApplyStreamVolume();
}
