// What the player is to do now in the level being played, for the objective line, the guidance
// pointer and the route on the minimap. The stage follows PickUpCompleted.PickAll and the drop
// zone's own state (after boarding both points are shown, so what is shown does not say which is
// the goal); the stop to drive to is the level's pick-up or drop point; the route is the level
// group's waypoints toward it ("Route/ToPickUp", "Route/ToDrop", as tools/town_layout.py writes
// them), from where the leg begins: the van's place when the level starts, the pick-up point
// after boarding. The level's objects are found once and again only when they go away. Allocates nothing.
#pragma once

#include <span>

#include "mission/PointsActive.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

class Engine;
class VanDetection;

class MissionGoal {
public:
    enum class Stage { None, ToPickUp, Boarding, ToDrop, Alighting };
    // Within this many metres of the route the way is measured along it, else straight.
    static constexpr float kNearRoute = 15;

    void Update(Engine& engine);

    Stage stage() const { return stage_; }
    SceneObject* van() const { return van_.get(); }
    // The stop to drive to (the pick-up or drop point) while driving to one, else nullptr.
    SceneObject* stop() const { return stage_ == Stage::ToPickUp || stage_ == Stage::ToDrop ? stop_.get() : nullptr; }
    int boarded() const { return boarded_; }
    int passengers() const { return passengers_; }

    // Metres from the van to the stop: along the route where the van is near it, else straight.
    float Distance() const;
    // Where to head for: a point `ahead` metres further along the route from the van, or the stop
    // itself off the route.
    Vec3 Heading(float ahead) const;
    // What is left of the route to the stop, as points on the ground: from the start of the
    // stretch the van is on (its waypoint `from`) to the stop; off the route, the whole leg (`from`
    // -1). It changes only as the van passes waypoints. Returns how many of `out` it filled.
    size_t RouteAhead(std::span<Vec3> out, int& from) const;

private:
    struct Place {  // the van's place on the route: on segment `segment` (from waypoint segment - 1), at `point`
        int segment = -1;
        Vec3 point;
    };
    Place OnRoute() const;
    Vec3 Waypoint(int i) const;
    int WaypointCount() const;

    Ref<SceneObject> van_;
    Ref<PointsActive> holder_;
    Ref<VanDetection> pickUp_;
    Ref<SceneObject> stop_;
    Ref<SceneObject> legToPickUp_, legToDrop_;
    Stage stage_ = Stage::None;
    Stage legOf_ = Stage::None;  // the leg legStart_ begins: ToPickUp or ToDrop
    Vec3 legStart_;
    int boarded_ = 0, passengers_ = 0;
};
