/*
 * Prepares the driving scene for the level number held in LevelsGUI. OnFirstFrame hides every
 * level group, starts the level's clock, and then takes the music clip and the van's start point
 * from StartOf before it shows the one group that belongs to the level. A number out of range
 * still starts the clock, but leaves all groups hidden.
 */
#include "flow/LevelManager.h"

#include <string>

#include "flow/LevelGoal.h"
#include "flow/LevelsGUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "state/Preferences.h"
#include "state/Progress.h"

void LevelManager::Describe(TypeBuilder<LevelManager>& type) {
    type.Field("clips", &LevelManager::clips).Field("player", &LevelManager::player);
    Ref<SceneObject> LevelManager::*levels[] = {&LevelManager::Lev1,  &LevelManager::Lev2,  &LevelManager::Lev3,
                                               &LevelManager::Lev4,  &LevelManager::Lev5,  &LevelManager::Lev6,
                                               &LevelManager::Lev7,  &LevelManager::Lev8,  &LevelManager::Lev9,
                                               &LevelManager::Lev10, &LevelManager::Lev11, &LevelManager::Lev12,
                                               &LevelManager::Lev13, &LevelManager::Lev14, &LevelManager::Lev15};
    // The position in the table makes the name, index 0 being Lev1, so the pointers above must
    // stay in number order.
    for (int i = 0; i < 15; ++i) type.Field("Lev" + std::to_string(i + 1), levels[i]);
    Ref<SceneObject> LevelManager::*points[] = {&LevelManager::startPoint1, &LevelManager::startPoint2,
                                               &LevelManager::startPoint3, &LevelManager::startPoint4,
                                               &LevelManager::startPoint5};
    for (int i = 0; i < 5; ++i) type.Field("startPoint" + std::to_string(i + 1), points[i]);
}

std::array<Ref<SceneObject>*, 15> LevelManager::Levels() {
    // These are pointers to the fields themselves, so callers act on this object's own references.
    // Level n is at index n - 1.
    return {&Lev1, &Lev2, &Lev3, &Lev4, &Lev5, &Lev6, &Lev7, &Lev8, &Lev9, &Lev10, &Lev11, &Lev12, &Lev13, &Lev14, &Lev15};
}

std::array<Ref<SceneObject>*, 5> LevelManager::StartPoints() {
    return {&startPoint1, &startPoint2, &startPoint3, &startPoint4, &startPoint5};
}

LevelManager::LevelStart LevelManager::StartOf(int level) {
    // Start point for each level; 0 means the van stays where the scene has it.
    static constexpr int kStartPoints[15] = {0, 0, 0, 1, 2, 3, 3, 3, 4, 5, 0, 0, 3, 3, 4};
    // Must come before the table is read. Progress::kLevelCount may not exceed 15, the size of
    // this table and of Levels().
    if (level < 1 || level > Progress::kLevelCount) return {-1, 0};
    // The clips repeat in fours: level 6 gets clip (6 - 1) % 4 = 1 and start point 3. Level 15
    // gets no clip.
    return {level == 15 ? -1 : (level - 1) % 4, kStartPoints[level - 1]};
}

void LevelManager::OnFirstFrame() {
    MasterVolume::SetVolume(1);
    player = Ref<SceneObject>(engine().FindByTag("Player"));
    Preferences::SetInt(Progress::LevelKey(1), 1);
    for (Ref<SceneObject>* level : Levels())
        if (*level) (*level)->SetActive(false);

    const int n = LevelsGUI::levelNumber;
    // The level's clock starts here; its par times come from the level data.
    const LevelGoal* goal = LevelGoal::ForLevel(engine(), n);
    // A level without goal data still starts its clock, just without par times.
    LevelRecord::BeginLevel(goal ? std::optional<LevelPars>(goal->pars()) : std::nullopt);
    if (n < 1 || n > Progress::kLevelCount) return;
    const LevelStart start = StartOf(n);

    if (start.clip >= 0) {
        auto* source = FindComponent<AudioSource>();
        // A missing source or clip costs only the music; the set-up carries on.
        if (!source || start.clip >= static_cast<int>(clips.size())) {
            Log::Warning("LevelManager: no audio source or no clip " + std::to_string(start.clip) + " for level " +
                         std::to_string(n));
        } else {
            source->clip = clips[start.clip];
            source->Play();
        }
    }
    if (start.startPoint > 0) {
        Ref<SceneObject>& point = *StartPoints()[start.startPoint - 1];
        if (player && point) {
            player->transform().SetPosition(point->transform().position());
            player->transform().SetRotation(point->transform().rotation());
        } else {
            Log::Warning("LevelManager: no van or no startPoint" + std::to_string(start.startPoint));
        }
    }
    if (Ref<SceneObject>& group = *Levels()[n - 1]) group->SetActive(true);
    else Log::Warning("LevelManager: no group Lev" + std::to_string(n));
}
