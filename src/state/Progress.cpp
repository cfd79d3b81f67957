#include "state/Progress.h"

#include "state/PlayerPrefs.h"

bool Progress::IsLevelOpen(int level) {
    if (level == 1) return true;
    if (level < 2 || level > kLevelCount) return false;
    return PlayerPrefs::GetInt(LevelKey(level)) == level;
}
