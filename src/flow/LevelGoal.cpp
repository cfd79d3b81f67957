/*
 * Binds the goal's data fields by name and looks up a level's goal in the active scene.
 */
#include "flow/LevelGoal.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

void LevelGoal::Describe(TypeBuilder<LevelGoal>& type) {
    type.Field("level", &LevelGoal::level)
        .Field("goal", &LevelGoal::goal)
        .Field("parThreeStars", &LevelGoal::parThreeStars)
        .Field("parTwoStars", &LevelGoal::parTwoStars);
}

const LevelGoal* LevelGoal::ForLevel(Engine& engine, int level) {
    const LevelGoal* found = nullptr;
    engine.activeScene().ForEachObject([&](SceneObject& object) {
        // The walk cannot be stopped early, so later objects are skipped here: of two goals for
        // one level, the first visited wins.
        if (found) return;
        if (const auto* goal = object.FindComponent<LevelGoal>(); goal && goal->level == level) found = goal;
    });
    return found;
}
