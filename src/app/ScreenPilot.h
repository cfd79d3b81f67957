// Plays the game from whatever screen it is on, as a player would: it presses the real buttons
// through the same touch path as a finger (a tap at the button's centre), prints each screen it
// passes, and hands each level to the Autopilot, which drives it. On the start-up screen it waits;
// on the main menu it presses Play; on the level selection it presses the target level's button
// (or says the level is locked and stops, lost); in a driving scene it drives. In a chain, after
// each win it presses the level-complete panel's Next button and then the button of the level
// just opened, through level 15 or until a level is lost; a chain of several rounds then plays
// the fifteen open levels again from level 1, reporting the process's resident memory after each
// round (for soaks).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

class ScreenPilot : public FrameHook {
public:
    using Outcome = Autopilot::Outcome;
    static constexpr int kSettleFrames = 30;  // a screen is looked at before a button is pressed

    // `level`: the level to play (1..15); `chainRounds`: 0 plays that level alone, N plays on after
    // each win through level 15, N times.
    ScreenPilot(Engine& engine, ScriptedInput& input, UiSystem& ui, int level, int chainRounds,
                std::function<void(const std::string&)> report);
    ~ScreenPilot() override;

    Outcome outcome() const { return outcome_; }
    int levelsWon() const { return levelsWon_; }
    // The driver's speeds divided by `factor` (1: its own careful pace).
    void SetSlowdown(float factor);

    void OnFrameStart() override;

private:
    enum class Screen { Other, StartUp, MainMenu, LevelSelection, Driving, LegacyMenu };
    Screen CurrentScreen() const;
    // The result lines carry the level's time and stars after their own text (`after`).
    void Report(const std::string& line, const std::string& after = {});
    void Arrive(Screen screen);
    void OnMainMenu();
    void OnLevelSelection();
    void OnDriving();
    // Taps the button where a finger would; false when it is not on screen, covered or not
    // interactable now.
    bool Tap(class Button* button);
    void Finish(Outcome outcome);
    void ReportRound();

    Engine& engine_;
    UiSystem& ui_;
    Autopilot driver_;
    std::function<void(const std::string&)> report_;
    int level_;
    int chainRounds_;
    int round_ = 1;
    Outcome outcome_ = Outcome::Running;
    int levelsWon_ = 0;
    Screen screen_ = Screen::Other;
    std::string sceneName_;
    int framesOnScreen_ = 0;
    bool pressed_ = false;  // this screen's button was pressed
    std::optional<Touch> lift_;  // the finger of a tap, lifted the next frame
};
