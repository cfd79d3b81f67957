// The SDL2_mixer sound device: on SDL's dummy driver (a device that plays into nothing, so the
// mixer really runs) and without any device, where it must stay silent and never fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/audio/MixerAudio.h"
#include "platform/core/Log.h"

namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A 16-bit mono PCM WAV file of silence.
void WriteWav(const std::filesystem::path& file, double seconds) {
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

class MixerOnDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder);
        WriteWav(folder / "blip.wav", 0.05);
        WriteWav(folder / "long.wav", 30);
        if (audio->silent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    ~MixerOnDummyDevice() override { std::filesystem::remove_all(folder); }

    // As the game reads it; a missing file gives a clip without bytes.
    AudioClip Clip(const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        if (!in) return {std::string("sounds/") + name, nullptr};
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return {std::string("sounds/") + name, std::make_shared<const std::string>(std::move(bytes))};
    }
    // The device plays in real time on its own thread; a short clip ends within a moment.
    bool WaitUntilSilent(int voice) {
        for (int i = 0; i < 300 && audio->IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !audio->IsPlaying(voice);
    }

    // Tests may run at once in several processes: each gets its own folder.
    std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                   ("sr_mixer_test_" + std::to_string(getpid()));
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<MixerAudio> audio = std::make_unique<MixerAudio>();
};

TEST_F(MixerOnDummyDevice, AVoicePausesResumesAndStops) {
    int voice = audio->Start(Clip("long.wav"), 0.5f, false, "Music");
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(audio->IsPlaying(voice));
    audio->Pause(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
    audio->Resume(voice);
    EXPECT_TRUE(audio->IsPlaying(voice));
    audio->Stop(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
    audio->Resume(voice);
    EXPECT_FALSE(audio->IsPlaying(voice)) << "a stopped voice stays stopped";
}

TEST_F(MixerOnDummyDevice, AOneShotEndsButALoopGoesOn) {
    int once = audio->Start(Clip("blip.wav"), 1, false, "Horn");
    int looped = audio->Start(Clip("blip.wav"), 1, true, "Engine");
    EXPECT_TRUE(WaitUntilSilent(once));
    EXPECT_TRUE(audio->IsPlaying(looped));
    EXPECT_EQ(audio->loadedClipCount(), 1) << "one file is decoded once";
}

// The engine's loop is re-pitched every frame while the mixer's thread reads it; stopping it ends
// the pitch effect with it, and the channel's next sound can be pitched afresh.
TEST_F(MixerOnDummyDevice, ALoopPlaysOnWhileItsPitchChangesAndAfterItStops) {
    int engine = audio->Start(Clip("blip.wav"), 1, true, "Van");
    for (float pitch : {1.0f, 1.6f, 2.2f, 0.1f, 9.0f}) {
        audio->SetPitch(engine, pitch);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(audio->IsPlaying(engine)) << pitch;
    }
    audio->Stop(engine);
    audio->SetPitch(engine, 1.5f);  // a stopped voice: nothing
    int again = audio->Start(Clip("blip.wav"), 1, true, "Van");
    audio->SetPitch(again, 1.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(audio->IsPlaying(again));
}

TEST_F(MixerOnDummyDevice, AFinishedVoiceNeverTouchesTheSoundThatTookItsChannel) {
    int old = audio->Start(Clip("blip.wav"), 1, false, "Horn");
    ASSERT_TRUE(WaitUntilSilent(old));
    int next = audio->Start(Clip("long.wav"), 1, false, "Music");  // takes the freed channel
    audio->Pause(old);
    audio->Stop(old);
    EXPECT_TRUE(audio->IsPlaying(next));
    EXPECT_FALSE(audio->IsPlaying(old));
}

TEST_F(MixerOnDummyDevice, ChannelsGrowToTheCapThenSoundsAreDroppedWithOneWarning) {
    LogCapture log;
    std::vector<int> voices;
    const AudioClip crowd = Clip("long.wav");  // read once: it is megabytes
    for (int i = 0; i < MixerAudio::kMaxChannels; ++i) voices.push_back(audio->Start(crowd, 1, true, "Crowd"));
    EXPECT_EQ(audio->channelCount(), MixerAudio::kMaxChannels);
    for (int voice : voices) ASSERT_TRUE(audio->IsPlaying(voice));
    EXPECT_EQ(audio->Start(Clip("blip.wav"), 1, false, "Horn"), 0);
    EXPECT_EQ(audio->Start(Clip("blip.wav"), 1, false, "Horn"), 0);
    EXPECT_EQ(log.Count("sound channels are busy"), 1);
    audio->Stop(voices[3]);
    EXPECT_GT(audio->Start(Clip("blip.wav"), 1, false, "Horn"), 0) << "a stopped voice frees its channel";
}

TEST_F(MixerOnDummyDevice, AClipThatCannotBeDecodedIsReportedOnceAndNeverPlays) {
    std::ofstream(folder / "broken.wav") << "not a wave file";
    LogCapture log;
    for (const char* name : {"missing.wav", "broken.wav"}) {
        EXPECT_EQ(audio->Start(Clip(name), 1, false, "Horn"), 0) << name;
        EXPECT_EQ(audio->Start(Clip(name), 1, false, "Horn"), 0) << name;
        EXPECT_EQ(log.Count(std::string("Sound sounds/") + name + ": cannot decode"), 1) << name;
    }
    EXPECT_EQ(log.CountAt(LogLevel::Error), 2);
}

// The level music is Ogg Vorbis: it streams (nothing decoded whole into a chunk), pauses, resumes
// and stops like any voice, and a second streamed clip takes the stream over.
TEST_F(MixerOnDummyDevice, OggMusicStreamsAndObeysItsVoice) {
    std::ifstream in(SR_SOURCE_DIR "/data/sounds/music.ogg", std::ios::binary);
    ASSERT_TRUE(in);
    const AudioClip music{"sounds/music.ogg", std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                                                  std::istreambuf_iterator<char>())};
    // Its length: the last page's granule position (samples) over the rate of the first header.
    const std::string& bytes = *music.bytes;
    const size_t lastPage = bytes.rfind("OggS");
    auto little = [&](size_t at, int count) {
        uint64_t value = 0;
        for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const size_t header = bytes.find("\x01vorbis");
    ASSERT_NE(header, std::string::npos);
    const double seconds = static_cast<double>(little(lastPage + 6, 8)) / static_cast<double>(little(header + 12, 4));
    EXPECT_GE(seconds, 60.0) << "the music plays a minute before it loops";
    EXPECT_LT(bytes.size(), 400'000u);

    int voice = audio->Start(music, 0.6f, true, "Music");
    ASSERT_GT(voice, 0);
    EXPECT_EQ(audio->streamedVoice(), voice);
    EXPECT_EQ(audio->loadedClipCount(), 0) << "streamed, not decoded into a chunk";
    int effect = audio->Start(Clip("long.wav"), 1, false, "Horn");
    EXPECT_TRUE(audio->IsPlaying(voice) && audio->IsPlaying(effect)) << "music and effects play together";
    audio->SetMasterVolume(0);
    audio->SetVolume(voice, 0.3f);
    audio->SetPitch(voice, 2);  // a streamed voice keeps its pitch
    audio->Pause(voice);
    EXPECT_FALSE(audio->IsPlaying(voice));
    EXPECT_TRUE(audio->IsPlaying(effect));
    audio->Resume(voice);
    EXPECT_TRUE(audio->IsPlaying(voice));
    int again = audio->Start(music, 0.6f, true, "Music");
    EXPECT_FALSE(audio->IsPlaying(voice)) << "the stream went to the later start";
    EXPECT_TRUE(audio->IsPlaying(again));
    audio->Stop(again);
    EXPECT_FALSE(audio->IsPlaying(again));
    EXPECT_TRUE(audio->IsPlaying(effect));
}

TEST(MixerWithoutDevice, WarnsOnceAndPlaysSilently) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "no-such-driver"};
    LogCapture log;
    MixerAudio audio;
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("plays silently"));
    int voice = audio.Start(AudioClip{"sounds/start1.wav", nullptr}, 1, true, "LevelManager");
    EXPECT_EQ(voice, 0);
    audio.Pause(voice);
    audio.Resume(voice);
    audio.Stop(voice);
    audio.SetMasterVolume(0.3f);
    EXPECT_FALSE(audio.IsPlaying(voice));
    EXPECT_EQ(log.CountAt(LogLevel::Warning), 1);
}

}  // namespace
