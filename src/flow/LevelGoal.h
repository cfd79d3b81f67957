// A level's goal as the player is told it, and its par times: the level data written by
// tools/town_layout.py (data/prefabs/LevelGoals.prefab.json, one object per level), read by the
// level's set-up for its stars and by the level selection's loading panel for its one line.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "state/LevelRecord.h"

template <class T>
class TypeBuilder;
class Engine;

class LevelGoal : public Component {
public:
    int level = 0;
    std::string goal;          // "pick up 3 passengers on Market Street, take them to the park"
    float parThreeStars = 0;   // game seconds from the level's first frame to the drop
    float parTwoStars = 0;

    static void Describe(TypeBuilder<LevelGoal>& type);

    LevelPars pars() const { return {parThreeStars, parTwoStars}; }
    // The goal of `level` among the running scene's objects, or nullptr.
    static const LevelGoal* ForLevel(Engine& engine, int level);
};
