/*
 * Fills the panel from the static LevelRecord::result on each opening. The texts and the unearned
 * stars are set at once, then a sequence turns the earned ones over one by one.
 */
#include "hud/LevelResultPanel.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/LevelRecord.h"

void LevelResultPanel::Describe(TypeBuilder<LevelResultPanel>& type) {
    type.Field("time", &LevelResultPanel::time)
        .Field("best", &LevelResultPanel::best)
        .Field("newBest", &LevelResultPanel::newBest)
        .Field("stars", &LevelResultPanel::stars)
        .Field("earned", &LevelResultPanel::earned)
        .Field("empty", &LevelResultPanel::empty)
        .Field("earnedColor", &LevelResultPanel::earnedColor)
        .Field("emptyColor", &LevelResultPanel::emptyColor)
        .Field("chime", &LevelResultPanel::chime)
        .Field("secondsBetweenStars", &LevelResultPanel::secondsBetweenStars);
}

void LevelResultPanel::OnEnabled() {
    const std::optional<LevelResult>& result = LevelRecord::result;
    if (time) time->text = "Time " + (result ? LevelRecord::FormatTime(result->timeMs) : std::string("--"));
    if (best) best->text = "Best " + (result ? LevelRecord::FormatTime(result->bestMs) : std::string("--"));
    if (newBest) newBest->SetActive(result && result->newBest);
    // Stars earned at an earlier opening would otherwise still be lit before the new count begins.
    for (const Ref<Image>& star : stars) {
        if (!star) continue;
        star->sprite = empty;
        star->color = emptyColor;
    }
    StartSequence(ShowStars(result ? result->stars : 0));
}

Sequence LevelResultPanel::ShowStars(int count) {
    // Bounded by the images present as well as by the count. Three stars light at 0.45, 0.9 and
    // 1.35 s; a count of 0 ends without waiting.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
        co_await WaitReal(secondsBetweenStars);
        if (Image* star = stars[i].get()) {
            star->sprite = earned;
            star->color = earnedColor;
        }
        // An empty star slot still takes its wait and its chime, which keeps the rhythm even.
        if (auto* source = FindComponent<AudioSource>(); source && chime) source->PlayOnce(chime);
    }
}
