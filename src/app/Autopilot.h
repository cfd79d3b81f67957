// Drives the van through the selected level's mission the way a player would: it reads what the
// screen shows (the active mission point, the van) and feeds throttle and steering through the
// scripted input, never moving the van itself. It prints each stage of the mission as it happens.
// Through the town it keeps to the level's route (the group's "Route/ToPickUp" and "Route/ToDrop"
// waypoints, in the right-hand lane), slows for turns and brakes for anything standing or driving
// close ahead of it; a level without a route is driven straight at its mission point.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "mission/PointsActive.h"
#include "platform/input/ScriptedInput.h"

class Autopilot : public FrameHook {
public:
    enum class Outcome { Running, Won, Lost };

    // `report` receives one line per stage ("held at the pick-up point", ...).
    Autopilot(Engine& engine, ScriptedInput& input, std::function<void(const std::string&)> report);
    ~Autopilot() override;

    Outcome outcome() const { return outcome_; }

    // Starts afresh on a newly loaded level: its stages and result are those of that level.
    void BeginLevel();
    // While off (the menus), the autopilot leaves the controls and the screens alone.
    void SetDriving(bool driving);
    // Speeds divided by `factor` (at least 1), for checks that a slower run earns fewer stars.
    void SetSlowdown(float factor) { slowdown_ = factor < 1 ? 1 : factor; }
    // "; time 48.25 s, 2 stars" once the level's result is known, else empty.
    static std::string ResultText();

    void OnFrameStart() override;

private:
    enum class Stage { ToPickUp, HeldAtPickUp, Boarding, ToDrop, Alighting, Done };
    void Report(const std::string& line);
    bool ResultShown(bool won) const;
    void Steer(SceneObject& van, Vec3 target, bool slowDown);
    SceneObject* MissionPoint();
    // The next place to drive to on the way to `point`: a route waypoint, or the point itself.
    Vec3 NextTarget(SceneObject& van, SceneObject& point, bool& turnAhead);
    bool SomethingClose(SceneObject& van) const;

    Engine& engine_;
    ScriptedInput& input_;
    std::function<void(const std::string&)> report_;
    Stage stage_ = Stage::ToPickUp;
    Outcome outcome_ = Outcome::Running;
    bool announced_ = false;
    bool driving_ = true;
    // Found once per scene, not every frame.
    Ref<SceneObject> van_;
    Ref<PointsActive> holder_;
    Ref<SceneObject> leg_;  // the route leg being driven
    int waypoint_ = 0;
    float slowdown_ = 1;
};
