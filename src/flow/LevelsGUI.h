// The level selection screen. Holds the selected level, which the driving scene reads on its
// first frame; the level buttons set it.
#pragma once

#include "platform/core/Component.h"

class LevelsGUI : public Component {
public:
    // Selected level, 1-based; 0 until a level is chosen in this run. Never reset.
    static inline int levelNumber = 0;
};
