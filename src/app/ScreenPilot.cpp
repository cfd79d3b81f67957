/*
 * Steers the game from a hook that runs at the start of a frame. OnFrameStart notices a change of
 * scene, lets Arrive reset the driver for it, then calls the handler of the current screen. A
 * handler finds its button by the operation the button calls and queues a touch on it; the
 * resulting scene change starts the next step. The driver is switched on only in driving scenes,
 * and its outcome decides whether the pilot moves on or finishes.
 */
#include "app/ScreenPilot.h"

#include <cstdio>

#include "app/ResidentMemory.h"
#include "flow/LevelsGUI.h"
#include "hud/GUICOntroller.h"
#include "platform/ui/Button.h"
#include "state/Progress.h"
#include "state/SceneRoster.h"

namespace {
// The number must differ from that of other touch sources, or their touches would mix with the
// pilot's.
constexpr int kFinger = 2000;  // clear of the backends' and the command line's fingers

// The first button under `root` (or in `scene`) one of whose listeners calls `operation`.
Button* ButtonCalling(Transform& root, std::string_view operation) {
    if (auto* button = root.sceneObject().FindComponent<Button>()) {
        for (const auto& listener : button->whenClicked.listeners()) {
            const std::string& d = listener.description;  // "target/path: Operation"
            // Compares the end of the text including ": ", so "Level" matches "a/b: Level" but
            // neither "a/b: Level2" nor "a/b: NextLevel".
            if (d.size() > operation.size() + 2 && d.compare(d.size() - operation.size() - 2, std::string::npos,
                                                             std::string(": ") + std::string(operation)) == 0)
                return button;
        }
    }
    // Depth first: an object's own button wins over those below it.
    for (Transform* child : root.children())
        if (Button* found = ButtonCalling(*child, operation)) return found;
    return nullptr;
}

Button* ButtonCalling(Scene& scene, std::string_view operation) {
    Button* found = nullptr;
    scene.ForEachObject([&](SceneObject& object) {
        // Starts from objects without a parent, as the recursion reaches the rest. The visit goes
        // on after a hit, so found keeps the first one.
        if (!found && !object.transform().parent()) found = ButtonCalling(object.transform(), operation);
    });
    return found;
}

// Level 1 has no number in its operation: 1 gives "Level", 2 gives "Level2".
std::string LevelOperation(int level) { return level == 1 ? "Level" : "Level" + std::to_string(level); }
}  // namespace

// driver_ is declared before report_ and so receives report before it is moved from; swapping the
// two members would break that. The engine and the UI are held by reference and must outlive the
// pilot.
ScreenPilot::ScreenPilot(Engine& engine, ScriptedInput& input, UiSystem& ui, int level, int chainRounds,
                         std::function<void(const std::string&)> report)
    : engine_(engine), ui_(ui), driver_(engine, input, report), report_(std::move(report)), level_(level),
      chainRounds_(chainRounds) {
    driver_.SetDriving(false);
    engine.AddHook(*this);
}

ScreenPilot::~ScreenPilot() { engine_.RemoveHook(*this); }

void ScreenPilot::Report(const std::string& line, const std::string& after) {
    char at[32];
    std::snprintf(at, sizeof at, " (%.1f s)", engine_.time().time);
    report_("Autopilot: " + line + at + after);
}

void ScreenPilot::SetSlowdown(float factor) { driver_.SetSlowdown(factor); }

// The start-up scene is recognised by its build index, the others by name.
ScreenPilot::Screen ScreenPilot::CurrentScreen() const {
    const std::string& name = engine_.activeScene().name();
    if (name == SceneRoster::kMain) return Screen::MainMenu;
    if (name == SceneRoster::kLevels) return Screen::LevelSelection;
    if (name == SceneRoster::kDriving || name == SceneRoster::kLegacy) return Screen::Driving;
    const SceneSource* source = engine_.sceneSource();
    if (source && source->BuildIndexOf(name) == SceneRoster::kStartupBuildIndex) return Screen::StartUp;
    return Screen::Other;
}

// Once the outcome is set, OnFrameStart does no more than lift a finger that is still down.
void ScreenPilot::Finish(Outcome outcome) {
    outcome_ = outcome;
    driver_.SetDriving(false);
}

// A false result changes nothing, so the handlers simply try again on the next frame.
bool ScreenPilot::Tap(Button* button) {
    if (!button || !button->interactable || !button->activeAndEnabled()) return false;
    std::optional<Rect> rect = ui_.RectOf(button->sceneObject());
    auto* state = engine_.service<InputState>();
    if (!rect || !state) return false;
    const UiPoint centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    // Something on top (the ads' overlay, a panel): a finger would not reach the button either.
    if (ui_.TouchTargetAt(centre) != button) return false;
    Touch touch;
    touch.finger = kFinger;
    // Touches count y from the opposite edge to UI points: on a screen 800 high, a centre at y 100
    // becomes 700.
    touch.position = {centre.x, ui_.Measure().screen.height - centre.y, 0};
    touch.phase = TouchPhase::Down;
    state->touches.push_back(touch);
    touch.phase = TouchPhase::Up;
    // Kept for the next frame, so that press and release arrive in separate frames.
    lift_ = touch;
    return true;
}

void ScreenPilot::OnFrameStart() {
    // Comes before the outcome check, so a finger is lifted even if the pilot has finished.
    if (lift_) {
        if (auto* state = engine_.service<InputState>()) state->touches.push_back(*lift_);
        lift_.reset();
    }
    if (outcome_ != Outcome::Running) return;
    const Screen screen = CurrentScreen();
    // The name is compared as well, because two scenes can count as the same kind of screen.
    if (screen != screen_ || engine_.activeScene().name() != sceneName_) {
        screen_ = screen;
        sceneName_ = engine_.activeScene().name();
        framesOnScreen_ = 0;
        pressed_ = false;
        Arrive(screen);
    }
    ++framesOnScreen_;
    switch (screen_) {
        case Screen::MainMenu: OnMainMenu(); break;
        case Screen::LevelSelection: OnLevelSelection(); break;
        case Screen::Driving: OnDriving(); break;
        case Screen::StartUp:
        case Screen::LegacyMenu:
        case Screen::Other: break;
    }
}

void ScreenPilot::Arrive(Screen screen) {
    switch (screen) {
        case Screen::StartUp: Report("start-up screen"); break;
        case Screen::MainMenu: Report("main menu"); break;
        case Screen::LevelSelection: Report("level selection"); break;
        case Screen::Driving:
            Report("driving level " + std::to_string(LevelsGUI::levelNumber));
            // The level actually being driven replaces the requested one, for example when the run
            // starts in a driving scene.
            level_ = LevelsGUI::levelNumber;
            driver_.BeginLevel();
            driver_.SetDriving(true);
            break;
        case Screen::LegacyMenu:
        case Screen::Other: Report("screen '" + sceneName_ + "': nothing to press here"); break;
    }
    if (screen != Screen::Driving) driver_.SetDriving(false);
}

void ScreenPilot::OnMainMenu() {
    // The count is raised before the handlers run, so the first try falls on the screen's 30th
    // frame.
    if (pressed_ || framesOnScreen_ < kSettleFrames) return;
    if (Tap(ButtonCalling(engine_.activeScene(), "Play"))) {
        Report("main menu: pressing Play");
        pressed_ = true;
    }
}

void ScreenPilot::OnLevelSelection() {
    if (pressed_ || framesOnScreen_ < kSettleFrames) return;
    if (level_ < 1 || level_ > Progress::kLevelCount) {
        Report("no level " + std::to_string(level_) + " to press");
        Finish(Outcome::Lost);
        return;
    }
    const LevelsGUI* screen = engine_.FindFirstOfType<LevelsGUI>();
    // Level 1 has no lock: level 2 uses locks[0] and level 15 locks[13]. For level 1 the index
    // wraps to a huge value, and the level_ > 1 test keeps it unused.
    const size_t lock = static_cast<size_t>(level_ - 2);
    if (screen && level_ > 1 && lock < screen->locks.size() && screen->locks[lock] && screen->locks[lock]->activeInTree()) {
        Report("level " + std::to_string(level_) + " is locked");
        Finish(Outcome::Lost);
        return;
    }
    if (Tap(ButtonCalling(engine_.activeScene(), LevelOperation(level_)))) {
        Report("level selection: pressing level " + std::to_string(level_));
        pressed_ = true;
    }
}

void ScreenPilot::OnDriving() {
    if (driver_.outcome() == Outcome::Lost) {
        Report("level " + std::to_string(level_) + " lost");
        Finish(Outcome::Lost);
        return;
    }
    // pressed_ keeps one win from being counted again while the scene is still changing after
    // Next.
    if (driver_.outcome() != Outcome::Won || pressed_) return;
    const bool roundDone = level_ >= Progress::kLevelCount;
    // With two rounds, level 15 of round 1 goes on to press Next below, and level 15 of round 2
    // ends the run here.
    if (chainRounds_ == 0 || (roundDone && round_ >= chainRounds_)) {
        ++levelsWon_;
        Report("level " + std::to_string(level_) + " won" +
               (chainRounds_ > 0 ? "; " + std::to_string(levelsWon_) + " levels won in this run" : ""),
               Autopilot::ResultText());
        if (chainRounds_ > 0) ReportRound();
        Finish(Outcome::Won);
        return;
    }
    const GUICOntroller* controller = GUICOntroller::_instance;
    Transform* panel = controller && controller->LevelCompletePanel ? &controller->LevelCompletePanel->transform() : nullptr;
    // The panel may not be up yet, or be covered; counters and level move on only once the tap was
    // placed.
    if (panel && Tap(ButtonCalling(*panel, "OnNext"))) {
        ++levelsWon_;
        Report("level " + std::to_string(level_) + " won (" + std::to_string(levelsWon_) + " in this run): pressing Next",
               Autopilot::ResultText());
        if (roundDone) {
            ReportRound();
            ++round_;
            level_ = 1;
        } else {
            // Level 15 took the branch above, so a following level is expected here; the result is
            // dereferenced unchecked.
            level_ = *Progress::LevelUnlockedBy(level_);
        }
        pressed_ = true;
    }
}

// Must run after levelsWon_ is raised and before round_ is, as it prints both.
void ScreenPilot::ReportRound() {
    std::optional<double> resident = ResidentMegabytes();
    char memory[48] = "unknown";
    if (resident) std::snprintf(memory, sizeof memory, "%.1f MB", *resident);
    Report("round " + std::to_string(round_) + " of " + std::to_string(chainRounds_) + " done, " +
           std::to_string(levelsWon_) + " levels won; resident memory " + memory);
}
