/*
 * Times a level and turns a win into stars and stored bests. BeginLevel must come first, since it
 * sets the start time and pars that RecordWin reads. Once RecordWin has set `result`, Elapsed
 * returns that frozen time until the next BeginLevel or Reset.
 */
#include "state/LevelRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Time.h"
#include "platform/prefs/PreferencesStore.h"
#include "state/Preferences.h"
#include "state/Progress.h"

void LevelRecord::BeginLevel(std::optional<LevelPars> levelPars) {
    startTime = Time::time();
    pars = levelPars;
    result.reset();
}

void LevelRecord::Reset() {
    startTime = 0;
    pars.reset();
    result.reset();
}

double LevelRecord::Elapsed() {
    if (result) return result->timeMs / 1000.0;
    return std::max(0.0, Time::time() - startTime);
}

int LevelRecord::StarsFor(double seconds, const std::optional<LevelPars>& levelPars) {
    if (!levelPars) return 1;
    if (seconds <= levelPars->threeStars) return 3;
    if (seconds <= levelPars->twoStars) return 2;
    return 1;
}

std::string LevelRecord::FormatTime(int milliseconds) {
    char text[24];
    // Hundredths are cut off, not rounded: 48259 ms gives 259 / 10 = 25, so "48.25 s".
    std::snprintf(text, sizeof text, "%d.%02d s", milliseconds / 1000, milliseconds % 1000 / 10);
    return text;
}

int LevelRecord::StoredBestMs(int level) { return std::max(0, Preferences::GetInt(Progress::BestKey(level))); }

int LevelRecord::StoredStars(int level) { return std::clamp(Preferences::GetInt(Progress::StarsKey(level)), 0, 3); }

void LevelRecord::RecordWin(int level) {
    const std::optional<int> unlocked = Progress::LevelUnlockedBy(level);
    if (!unlocked) return;
    const double seconds = Elapsed();
    LevelResult r;
    r.level = level;
    // The cap of a million seconds makes at most 1,000,000,000 ms, which fits an int.
    r.timeMs = static_cast<int>(std::lround(std::min(seconds, 1e6) * 1000));
    r.stars = StarsFor(seconds, pars);
    const int oldBest = StoredBestMs(level);
    r.newBest = oldBest == 0 || r.timeMs < oldBest;
    r.bestMs = r.newBest ? r.timeMs : oldBest;
    // Time and stars are kept separately: a stored 50000 ms with three stars, then 48250 ms
    // earning two, leaves 48250 ms and three stars.
    r.bestStars = std::max(r.stars, StoredStars(level));
    const std::string unlockKey = Progress::LevelKey(*unlocked), bestKey = Progress::BestKey(level),
                      starsKey = Progress::StarsKey(level);
    const PreferenceValue values[] = {{unlockKey, *unlocked}, {bestKey, r.bestMs}, {starsKey, r.bestStars}};
    Preferences::SetInts(values);
    result = r;
}
