/*
 * Derives the player's current task from the mission's static flags and measures the way to its
 * stop. Update must run before the queries: it finds the level's objects, sets the stage and stop,
 * and records where the leg starts. The queries treat that start and the leg's waypoints as one
 * line of points. OnRoute projects the van onto it, and Distance, Heading and RouteAhead continue
 * from the segment it returns.
 */
#include "mission/MissionGoal.h"

#include <algorithm>

#include "mission/DropPointVan.h"
#include "mission/PessangerAI.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsBody.h"

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// A leg without children gives an empty reference, just as a missing one does, so both mean no
// route.
Ref<SceneObject> Leg(Transform* group, const char* path) {
    Transform* leg = group ? group->Find(path) : nullptr;
    return Ref<SceneObject>(leg && leg->childCount() > 0 ? &leg->sceneObject() : nullptr);
}

int WaitingPassengers(const Ref<SceneObject>& parent) {
    if (!parent || !parent->activeInTree()) return 0;
    int count = 0;
    Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.GetChild(i)->sceneObject();
        // A child that has been hidden no longer counts as waiting, which is how boarding shows up
        // in the numbers.
        if (child.activeFlag() && child.FindComponent<PessangerAI>()) ++count;
    }
    return count;
}
}  // namespace

void MissionGoal::Update(Engine& engine) {
    if (!van_) van_ = Ref<SceneObject>(engine.FindByTag("Player"));
    // Found again when the one found is hidden: before the level's set-up every group is shown.
    if (!holder_ || !holder_->sceneObject().activeInTree()) {
        holder_ = Ref<PointsActive>(engine.FindFirstOfType<PointsActive>());
        Transform* group = holder_ ? holder_->transform().parent() : nullptr;
        legToPickUp_ = Leg(group, "Route/ToPickUp");
        legToDrop_ = Leg(group, "Route/ToDrop");
        Transform* first = holder_ && holder_->transform().childCount() > 0 ? holder_->transform().GetChild(0) : nullptr;
        pickUp_ = Ref<VanDetection>(first ? first->sceneObject().FindComponent<VanDetection>() : nullptr);
        // A new level must not inherit the old counts, and resetting legOf_ makes the leg start be
        // taken again even if the stage is still ToPickUp.
        passengers_ = boarded_ = 0;
        legOf_ = Stage::None;
    }
    if (!holder_ || !van_) {
        stage_ = Stage::None;
        return;
    }
    Transform& points = holder_->transform();
    // Tested before PickAll, which the drop zone leaves as it is, so the drop takes precedence.
    if (DropPointVan::vanDrop) {
        stage_ = Stage::Alighting;
    } else if (PickUpCompleted::PickAll) {
        stage_ = Stage::ToDrop;
        stop_ = Ref<SceneObject>(points.childCount() > 1 ? &points.GetChild(1)->sceneObject() : nullptr);
    } else {
        auto* body = van_->FindComponent<PhysicsBody>();
        // Before boarding ends the only hold is the pick-up zone's.
        stage_ = VanDetection::detected || (body && body->kinematic()) ? Stage::Boarding : Stage::ToPickUp;
        stop_ = Ref<SceneObject>(points.childCount() > 0 ? &points.GetChild(0)->sceneObject() : nullptr);
    }
    // Boarding belongs to the pick-up leg, so moving between the two stages does not shift the
    // leg's start.
    const Stage leg = stage_ == Stage::Boarding ? Stage::ToPickUp : stage_;
    if (leg != legOf_ && (leg == Stage::ToPickUp || leg == Stage::ToDrop)) {
        Transform* pickUp = points.childCount() > 0 ? points.GetChild(0) : nullptr;
        // The drop leg starts at the pick-up point, not where the van happens to stand; the van's
        // place serves only if there is no such point.
        legStart_ = Flat(leg == Stage::ToPickUp || !pickUp ? van_->transform().position() : pickUp->position());
        legOf_ = leg;
    }
    if (stage_ == Stage::ToPickUp || stage_ == Stage::Boarding) {
        const int waiting = pickUp_ ? WaitingPassengers(pickUp_->PassangerParent) : 0;
        // The highest count seen is the total: with 3 waiting at first and 1 now, passengers_
        // stays 3 and boarded_ is 2.
        passengers_ = std::max(passengers_, waiting);
        boarded_ = passengers_ - waiting;
    } else {
        boarded_ = passengers_;
    }
}

// The leg's start, then its waypoints.
int MissionGoal::WaypointCount() const {
    const Ref<SceneObject>& leg = stage_ == Stage::ToDrop ? legToDrop_ : legToPickUp_;
    // A leg with 4 waypoints counts 5 points. A count of 0 keeps the loops below from calling
    // Waypoint on an empty leg.
    return leg && (stage_ == Stage::ToPickUp || stage_ == Stage::ToDrop) ? leg->transform().childCount() + 1 : 0;
}

Vec3 MissionGoal::Waypoint(int i) const {
    const Ref<SceneObject>& leg = stage_ == Stage::ToDrop ? legToDrop_ : legToPickUp_;
    return i == 0 ? legStart_ : Flat(leg->transform().GetChild(i - 1)->position());
}

// The nearest segment of the route within kNearRoute of the van (the later one of equals, so a
// route that comes back past a place counts what is left of it).
MissionGoal::Place MissionGoal::OnRoute() const {
    Place best;
    if (!van_) return best;
    const Vec3 at = Flat(van_->transform().position());
    // Starting at the limit rules out segments farther away; if none qualifies, segment stays -1.
    float nearest = kNearRoute;
    for (int i = 1; i < WaypointCount(); ++i) {
        Vec3 a = Waypoint(i - 1), b = Waypoint(i), ab = b - a;
        // t is the van's share of the way along the segment, 0.4 when 4 m along 10 m. Coinciding
        // ends take 0 to avoid dividing by zero.
        float t = ab.SqrLength() > 1e-6f ? std::clamp(Dot(at - a, ab) / ab.SqrLength(), 0.0f, 1.0f) : 0.0f;
        Vec3 p = a + ab * t;
        if (float d = ::Distance(p, at); d <= nearest) {
            nearest = d;
            best = {i, p};
        }
    }
    return best;
}

float MissionGoal::Distance() const {
    SceneObject* goal = stop();
    if (!goal || !van_) return 0;
    const Place place = OnRoute();
    if (place.segment < 0) return ::Distance(Flat(van_->transform().position()), Flat(goal->transform().position()));
    // Adds the rest of the van's segment to the full segments after it: 6 m left, then 20 and 30,
    // gives 56.
    float metres = ::Distance(place.point, Waypoint(place.segment));
    for (int i = place.segment + 1; i < WaypointCount(); ++i) metres += ::Distance(Waypoint(i - 1), Waypoint(i));
    return metres;
}

Vec3 MissionGoal::Heading(float ahead) const {
    SceneObject* goal = stop();
    if (!goal) return van_ ? van_->transform().position() : Vec3{};
    const Place place = OnRoute();
    if (place.segment < 0) return goal->transform().position();
    Vec3 from = place.point;
    for (int i = place.segment; i < WaypointCount(); ++i) {
        Vec3 to = Waypoint(i);
        float length = ::Distance(from, to);
        // With 14 m to go and 5 m left on this segment, the point lies 9 m into the next one.
        if (length >= ahead) return from + (to - from) * (ahead / length);
        ahead -= length;
        from = to;
    }
    return goal->transform().position();
}

size_t MissionGoal::RouteAhead(std::span<Vec3> out, int& from) const {
    from = -1;
    if (!stop()) return 0;
    const Place place = OnRoute();
    if (place.segment >= 0) from = place.segment - 1;
    size_t n = 0;
    // On segment 3 the copy starts at point 2; off the route it starts at point 0. Points beyond
    // the size of out are dropped.
    for (int i = std::max(from, 0); i < WaypointCount() && n < out.size(); ++i) out[n++] = Waypoint(i);
    return n;
}
