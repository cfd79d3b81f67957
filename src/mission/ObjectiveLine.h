// The objective line at the top centre of the driving screen: what to do now, and how far.
// "Drive to the pick-up stop: 120 m", "Passengers boarding 2/3", "Drive to the drop-off stop:
// 340 m", "Passengers getting off". The distance is along the level's route where the van is near
// it, else straight (MissionGoal). Refreshed a few times a second, in real time, into a text whose
// buffer is kept, so it allocates nothing while driving. It lives on the in-game panel, so it is
// hidden with it while paused and behind the end panels; `box` (its background) is hidden while
// the scene has no mission to tell.
#pragma once

#include <optional>
#include <string>

#include "mission/MissionGoal.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class Text;

class ObjectiveLine : public Component {
public:
    static inline ObjectiveLine* _instance = nullptr;  // the driving scene's line, for the snapshot

    Ref<Text> label;
    Ref<SceneObject> box;
    float refreshSeconds = 0.25f;

    static void Describe(TypeBuilder<ObjectiveLine>& type);

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    const std::string& text() const;
    // Metres to the stop while driving to one.
    std::optional<float> distance() const { return distance_; }

private:
    void Refresh();

    MissionGoal goal_;
    float untilRefresh_ = 0;
    std::optional<float> distance_;
};
