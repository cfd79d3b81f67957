// The command line's scripted input (--press, --tap, --key), a frame hook added after the input
// backend so that it adds to what the backend published for the frame. Presses and taps are
// touches in the input state, so they reach the UI exactly as a finger does: down in their frame,
// up in the next, at the same point. A held key shows as pressed in its first frame and, while
// held, drives the controls the desktop's keys drive (arrows and WASD: the axes and tilt, Space:
// the handbrake).
#pragma once

#include <string_view>
#include <vector>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

// The keys a held --key reaches something with, by their lower-case SDL names: the driving keys
// (arrows, WASD, Space for the handbrake, J for the walking figure's jump) and the back key
// ("escape"; a phone's is "ac back").
inline constexpr std::string_view kGameKeys[] = {"up", "down", "left", "right", "w", "a", "s", "d",
                                                 "space", "j", "escape", "ac back"};
bool IsGameKey(std::string_view name);

class CommandLineInput final : public FrameHook {
public:
    static constexpr int kFirstFinger = 1000;  // clear of the backends' fingers

    CommandLineInput(Engine& engine, UiSystem& ui, const Options& options);
    ~CommandLineInput() override;
    CommandLineInput(const CommandLineInput&) = delete;
    CommandLineInput& operator=(const CommandLineInput&) = delete;

    void OnFrameStart() override;

private:
    struct PendingLift {
        int frame;
        Touch touch;
    };
    void Press(const ScriptedPress& press, int index, InputState& state);
    void Tap(Vec3 position, int finger, int frame, InputState& state);
    void HoldKey(const ScriptedKey& key, int frame, InputState& state);

    Engine& engine_;
    UiSystem& ui_;
    std::vector<ScriptedPress> presses_;
    std::vector<ScriptedTap> taps_;
    std::vector<ScriptedKey> keys_;
    std::vector<PendingLift> lifts_;
};
