/*
 * Puts stored results on screen: a tile's stars and best time, the star total, and the briefing
 * line of the chosen level. The tile and the total read LevelRecord once, on their first frame,
 * and do not follow later changes. The briefing runs at each enabling instead and reads
 * LevelsGUI::levelNumber, so that number has to be stored before its panel is shown.
 */
#include "flow/LevelProgress.h"

#include "flow/LevelGoal.h"
#include "flow/LevelsGUI.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/LevelRecord.h"
#include "state/Progress.h"

void LevelProgress::Describe(TypeBuilder<LevelProgress>& type) {
    type.Field("level", &LevelProgress::level)
        .Field("stars", &LevelProgress::stars)
        .Field("best", &LevelProgress::best)
        .Field("earned", &LevelProgress::earned)
        .Field("empty", &LevelProgress::empty)
        .Field("earnedColor", &LevelProgress::earnedColor)
        .Field("emptyColor", &LevelProgress::emptyColor);
}

void LevelProgress::OnFirstFrame() {
    // A locked level has no run to show, and its lock says so.
    if (!Progress::IsLevelOpen(level)) {
        sceneObject().SetActive(false);
        return;
    }
    const int earnedStars = LevelRecord::StoredStars(level);
    for (size_t i = 0; i < stars.size(); ++i) {
        Image* star = stars[i].get();
        if (!star) continue;
        // With 2 stars stored, entries 0 and 1 take the earned look and entry 2 the empty one. The
        // loop follows the list's size, so a shorter list just shows fewer stars.
        const bool isEarned = static_cast<int>(i) < earnedStars;
        star->sprite = isEarned ? earned : empty;
        star->color = isEarned ? earnedColor : emptyColor;
    }
    if (!best) return;
    const int bestMs = LevelRecord::StoredBestMs(level);
    // A stored time of 0 or less counts as no run, and the empty string then replaces whatever
    // text the scene gave the label.
    best->text = bestMs > 0 ? LevelRecord::FormatTime(bestMs) : std::string();
}

void StarsTotal::Describe(TypeBuilder<StarsTotal>&) {}

void StarsTotal::OnFirstFrame() {
    int total = 0;
    for (int level = 1; level <= Progress::kLevelCount; ++level) total += LevelRecord::StoredStars(level);
    if (auto* text = FindComponent<Text>())
        text->text = "Stars " + std::to_string(total) + " / " + std::to_string(3 * Progress::kLevelCount);
    else
        Log::Warning("StarsTotal on '" + sceneObject().Path() + "' has no Text to show the total on");
}

void LevelBriefing::Describe(TypeBuilder<LevelBriefing>&) {}

void LevelBriefing::OnEnabled() {
    auto* text = FindComponent<Text>();
    const int level = LevelsGUI::levelNumber;
    const LevelGoal* goal = LevelGoal::ForLevel(engine(), level);
    if (!text || !goal) return;  // the panel keeps its own "Loading..."
    text->text = "Level " + std::to_string(level) + ": " + goal->goal;
}
