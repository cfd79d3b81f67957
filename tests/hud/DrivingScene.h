// The driving scene of the real data at a chosen level, on a simulated phone that is online or
// offline, with in-memory preferences and recorded sound. Buttons are pressed by their path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/ProcessState.h"
#include "flow/LevelsGUI.h"
#include "hud/GUICOntroller.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/os/HeadlessOs.h"
#include "platform/ui/Button.h"

class DrivingScene : public ::testing::Test {
protected:
    explicit DrivingScene(bool online = true, int level = 1) {
        ResetProcessState();
        GameSetup setup = GameSetup::InMemory(SR_SOURCE_DIR "/data");
        SimulatedDevice device;
        if (!online) device.network = NetworkReachability::NotReachable;
        setup.os = std::make_unique<HeadlessOs>(device);
        game = std::make_unique<Game>(std::move(setup));
        LevelsGUI::levelNumber = level;
        EXPECT_TRUE(game->LoadScene("1"));
        Frames(1);
    }
    ~DrivingScene() override {
        game.reset();
        ResetProcessState();
    }

    SceneObject* Find(const std::string& path) { return game->engine().activeScene().FindPath(path); }
    bool Shown(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInTree();
    }
    void Press(const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInTree()) << path << " is not on the screen";
        o->FindComponent<Button>()->Click();
    }
    // A finger's tap at the centre of the element, through the UI's touch routing: down in one
    // frame, up in the next.
    void Tap(const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        std::optional<Rect> rect = game->ui().RectOf(*o);
        ASSERT_TRUE(rect) << path << " is not on the screen";
        Touch touch;
        touch.finger = 7;
        touch.position = {rect->x + rect->width / 2, game->ui().Measure().screen.height - (rect->y + rect->height / 2), 0};
        touch.phase = TouchPhase::Down;
        game->input().AddTouch(touch);
        Frames(1);
        touch.phase = TouchPhase::Up;
        game->input().AddTouch(touch);
        Frames(1);
    }
    void Frames(int n) { game->RunFrames(n, 1.0f / 60.0f); }
    RecordingAudio& audio() { return static_cast<RecordingAudio&>(game->audio()); }
    GUICOntroller& controller() { return *GUICOntroller::_instance; }
    float timeScale() { return game->engine().time().timeScale; }
    float volume() { return game->engine().masterVolume(); }

    std::unique_ptr<Game> game;
};
