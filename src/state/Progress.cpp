/*
 * Answers from key names and stored values which levels are open and which keys count as progress.
 */
#include "state/Progress.h"

#include "state/Preferences.h"

bool Progress::IsLevelOpen(int level) {
    if (level == 1) return true;
    if (level < 2 || level > kLevelCount) return false;
    // Any other value, even a nonzero one, leaves the level closed.
    return Preferences::GetInt(LevelKey(level)) == level;
}

bool Progress::IsProgressKey(std::string_view key) {
    for (int level = 1; level <= kLevelCount; ++level)
        if ((level > 1 && key == LevelKey(level)) || key == "Best" + std::to_string(level) ||
            key == "Stars" + std::to_string(level))
            return true;
    return false;
}
