// The whole game on the real data folder, with in-memory preferences and recorded sound.
// Resets the process-wide statics first, as a fresh process would have them.
#pragma once

#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/ProcessState.h"
#include "platform/audio/RecordingAudio.h"

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { ResetProcessState(); }
    ~GameFixture() override { ResetProcessState(); }

    Game game{GameSetup::InMemory(SR_SOURCE_DIR "/data")};
    RecordingAudio& audio() { return static_cast<RecordingAudio&>(game.audio()); }
    SceneObject* Find(const std::string& path) { return game.engine().activeScene().FindPath(path); }
    void Frames(int n) { game.RunFrames(n, 1.0f / 60.0f); }
};
