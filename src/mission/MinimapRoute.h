// The level's route on the minimap: what is left of the way to the current stop along the route's
// waypoints (MissionGoal::RouteAhead), set as the line of the Minimap on the same object, in its
// own colour, over the town and under the markers. It is set again only when the van passes a
// waypoint or the leg changes; no line while there is no stop to drive to.
#pragma once

#include <array>

#include "mission/MissionGoal.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class MinimapRoute : public Component {
public:
    static constexpr size_t kMostPoints = 48;

    Color color{1, 0.75f, 0.1f, 0.95f};
    float widthMetres = 3.5f;

    static void Describe(TypeBuilder<MinimapRoute>& type);

    void OnFrame() override;

    size_t pointCount() const { return count_; }

private:
    MissionGoal goal_;
    std::array<Vec3, kMostPoints> way_{};
    size_t count_ = 0;
    MissionGoal::Stage shownStage_ = MissionGoal::Stage::None;
    int shownFrom_ = -2;  // the waypoint the line set last starts at (-1: the whole leg)
};
