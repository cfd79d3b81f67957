#include "state/Progress.h"

#include "state/Preferences.h"

bool Progress::IsLevelOpen(int level) {
    if (level == 1) return true;
    if (level < 2 || level > kLevelCount) return false;
    return Preferences::GetInt(LevelKey(level)) == level;
}
