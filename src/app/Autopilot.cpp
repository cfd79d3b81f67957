/*
 * Plays a mission by choosing steering and throttle once per frame. OnFrameStart first looks for a
 * shown win or loss, then finds the van and the active mission point, moves a stage machine on
 * from the mission's flags and the van's kinematic state, and last sets the controls. While the
 * van is held both axes are zeroed; in the two driving stages NextTarget picks a place to go and
 * Steer turns it into axis values. The van, point holder, route leg and waypoint index are kept
 * between frames, so BeginLevel must run for each new level. Once won or lost, nothing happens
 * until then.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/GUICOntroller.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/CarController.h"
#include "state/LevelRecord.h"

namespace {
constexpr float kCruiseReading = 30;    // speed reading on the way (about 36 km/h)
constexpr float kApproachReading = 12;  // near a mission point
constexpr float kApproachDistance = 25;
constexpr float kFullSteerDegrees = 25;
constexpr float kWaypointReached = 5;   // metres
constexpr float kTurnSlowDistance = 22;  // metres before a turning waypoint
constexpr float kLookAhead = 11;         // metres of road ahead kept clear
}  // namespace

Autopilot::Autopilot(Engine& engine, ScriptedInput& input, std::function<void(const std::string&)> report)
    : engine_(engine), input_(input), report_(std::move(report)) {
    engine.AddHook(*this);
}

// The engine was given a reference to this object, so the hook has to come off before the object
// goes.
Autopilot::~Autopilot() { engine_.RemoveHook(*this); }

void Autopilot::Report(const std::string& line) {
    char at[32];
    std::snprintf(at, sizeof at, " (%.1f s)", engine_.time().time);
    // The result text is added only when outcome_ already reads Won, so callers must set the
    // outcome before reporting the win.
    report_("Autopilot: " + line + at + (outcome_ == Outcome::Won ? ResultText() : std::string()));
}

std::string Autopilot::ResultText() {
    if (!LevelRecord::result) return {};
    char text[64];
    // Dividing by 1000.0 keeps the fraction: 48250 ms prints as 48.25 s.
    std::snprintf(text, sizeof text, "; time %.2f s, %d star%s", LevelRecord::result->timeMs / 1000.0,
                  LevelRecord::result->stars, LevelRecord::result->stars == 1 ? "" : "s");
    return text;
}

// The mission point the player is shown: the drop point once it is active, else the pick-up point.
SceneObject* Autopilot::MissionPoint() {
    // Found again when the one found is hidden: before the level's set-up every group is shown.
    if (!holder_ || !holder_->sceneObject().activeInTree())
        holder_ = Ref<PointsActive>(engine_.FindFirstOfType<PointsActive>());
    if (!holder_) return nullptr;
    Transform& t = holder_->transform();
    // Looks at the first two children at most, second first, so the drop point is chosen when both
    // are active.
    for (int i = std::min(t.childCount(), 2) - 1; i >= 0; --i)
        if (t.GetChild(i)->sceneObject().activeFlag()) return &t.GetChild(i)->sceneObject();
    return nullptr;
}

Vec3 Autopilot::NextTarget(SceneObject& van, SceneObject& point, bool& turnAhead) {
    turnAhead = false;
    Transform* group = holder_ ? holder_->transform().parent() : nullptr;
    // The drop point is recognised by identity, as the holder's second child, and that decides
    // which route leg is followed.
    bool toDrop = holder_ && holder_->transform().childCount() > 1 && &point == &holder_->transform().GetChild(1)->sceneObject();
    Transform* leg = group ? group->Find(toDrop ? "Route/ToDrop" : "Route/ToPickUp") : nullptr;
    if (!leg || leg->childCount() == 0) return point.transform().position();
    // A new leg starts at its first waypoint; without this reset the index reached on the pick-up
    // leg would carry over to the drop leg.
    if (leg_.get() != &leg->sceneObject()) {
        leg_ = Ref<SceneObject>(&leg->sceneObject());
        waypoint_ = 0;
    }
    Vec3 at = van.transform().position();
    auto flat = [](Vec3 v) { return Vec3{v.x, 0, v.z}; };
    // Distances ignore height, and several waypoints can be passed in one frame. The last one is
    // never passed, so the index stays valid.
    while (waypoint_ < leg->childCount() - 1 &&
           Distance(flat(leg->GetChild(waypoint_)->position()), flat(at)) < kWaypointReached)
        ++waypoint_;
    Vec3 target = leg->GetChild(waypoint_)->position();
    if (waypoint_ + 1 < leg->childCount()) {
        // Before the first waypoint there is no earlier one, so the van's own position stands for
        // the start of the incoming road.
        Vec3 from = waypoint_ > 0 ? leg->GetChild(waypoint_ - 1)->position() : at;
        Vec3 in = flat(target - from), out = flat(leg->GetChild(waypoint_ + 1)->position() - target);
        // Cosine of the bend at the waypoint: 1 for straight on, 0 for a right angle. Below 0.85,
        // a bend of more than about 32 degrees, counts as a turn. The floor of 1e-3 avoids
        // dividing by zero when two points coincide.
        float cosTurn = Dot(in, out) / std::max(in.Length() * out.Length(), 1e-3f);
        turnAhead = cosTurn < 0.85f && Distance(flat(target), flat(at)) < kTurnSlowDistance;
    }
    return target;
}

// A careful driver: something solid that moves (a car, a passenger) straight ahead and close.
bool Autopilot::SomethingClose(SceneObject& van) const {
    auto* physics = engine_.service<PhysicsSystem>();
    if (!physics) return false;
    const Transform& t = van.transform();
    Vec3 forward = t.forward();
    // Two parallel rays, one to each side of the centre line, start 2.7 ahead of the van's origin,
    // so the view ends 2.7 + 11 = 13.7 ahead of it.
    for (float side : {-0.8f, 0.8f}) {
        Vec3 from = t.position() + Vec3{0, 0.9f, 0} + forward * 2.7f + t.right() * side;
        auto hit = physics->CastRay(from, forward, kLookAhead);
        if (!hit || !hit->collider) continue;
        PhysicsBody* body = hit->collider->attachedRigidbody();
        // Hits without a body, or with a kinematic one, do not count, so fixed scenery beside a
        // bend does not stop the van.
        if (body && !body->kinematic()) return true;
    }
    return false;
}

void Autopilot::Steer(SceneObject& van, Vec3 target, bool slowDown) {
    Vec3 toTarget = target - van.transform().position();
    toTarget.y = 0;
    Vec3 forward = van.transform().forward();
    forward.y = 0;
    float distance = toTarget.Length();
    // On top of the target, or with the van pointing straight up or down, there is no heading to
    // compare, so no axis is set this frame.
    if (distance < 1e-3f || forward.SqrLength() < 1e-6f) return;
    // Signed heading error about the up axis: positive when the target is to the right.
    float error = std::atan2(forward.z * toTarget.x - forward.x * toTarget.z, Dot(forward, toTarget)) * 57.2958f;
    // Steering is proportional up to full lock: 10 degrees to the right gives 10 / 25 = 0.4, and
    // 25 or more gives 1.
    input_.SetAxis("Horizontal", std::clamp(error / kFullSteerDegrees, -1.0f, 1.0f));
    auto* car = van.FindComponent<CarController>();
    float reading = car ? car->speed : 0;
    float wanted = (slowDown ? kApproachReading : kCruiseReading) / slowdown_;
    // Facing well away from the target, the van turns at approach speed. Taking the minimum never
    // raises a slowed run: with a factor of 3 the wanted 30 / 3 = 10 stays 10.
    if (std::abs(error) > 60) wanted = std::min(wanted, kApproachReading);
    if (SomethingClose(van)) {
        // Steering was set above, so the van still turns while braking. The brake is released once
        // the reading falls to 1.
        input_.SetAxis("Vertical", reading > 1 ? -1.0f : 0.0f);
        return;
    }
    // The gap of 5 lets the van coast instead of flicking between throttle and brake: at cruise it
    // accelerates below 30, coasts up to 35 and brakes at half strength above that.
    input_.SetAxis("Vertical", reading < wanted ? 1.0f : (reading > wanted + 5 ? -0.5f : 0.0f));
}

// The level's result as the player sees it: the in-game controller's level-complete or game-over
// panel (the controller clears the mission's flags in the frame they are raised); in a scene
// without a controller, the flags themselves.
bool Autopilot::ResultShown(bool won) const {
    const GUICOntroller* controller = GUICOntroller::_instance;
    if (!controller) return won ? GUICOntroller::LevelComplete : GUICOntroller::GameOver;
    const Ref<SceneObject>& panel = won ? controller->LevelCompletePanel : controller->GameOverPanel;
    return panel && panel->activeInTree();
}

// Leaves driving_ and slowdown_ as they were, so those settings carry over from level to level.
void Autopilot::BeginLevel() {
    stage_ = Stage::ToPickUp;
    outcome_ = Outcome::Running;
    announced_ = false;
    van_ = Ref<SceneObject>();
    holder_ = Ref<PointsActive>();
    leg_ = Ref<SceneObject>();
    waypoint_ = 0;
}

void Autopilot::SetDriving(bool driving) {
    // Zeroes the axes only on the change from on to off; repeated calls with false leave the
    // controls to whoever uses them next.
    if (driving_ && !driving) {
        input_.SetAxis("Vertical", 0);
        input_.SetAxis("Horizontal", 0);
    }
    driving_ = driving;
}

void Autopilot::OnFrameStart() {
    if (!driving_ || outcome_ != Outcome::Running) return;
    // A win holds over a crash seen in the same frame.
    if (ResultShown(true)) {
        outcome_ = Outcome::Won;
        stage_ = Stage::Done;
        input_.SetAxis("Vertical", 0);
        Report("the first passenger stepped out: level complete");
        return;
    }
    if (ResultShown(false)) {
        outcome_ = Outcome::Lost;
        input_.SetAxis("Vertical", 0);
        Report("the van crashed: level lost");
        return;
    }
    if (!van_) van_ = Ref<SceneObject>(engine_.FindByTag("Player"));
    SceneObject* van = van_.get();
    SceneObject* point = MissionPoint();
    if (!van || !point) {
        // The flag is shared with the first stage's line, so whichever of the two is printed first
        // silences the other for this level.
        if (!announced_) Report("this level has no mission to drive");
        announced_ = true;
        return;
    }
    auto* body = van->FindComponent<PhysicsBody>();
    // A kinematic body is read as the mission holding the van; it affects both the stage changes
    // and the controls below.
    bool held = body && body->kinematic();
    // Moves on by at most one stage per frame, and reads each mission flag only in the stage that
    // waits for it.
    switch (stage_) {
        case Stage::ToPickUp:
            if (!announced_) Report("driving to the pick-up point");
            announced_ = true;
            if (held) {
                stage_ = Stage::HeldAtPickUp;
                Report("the van is held at the pick-up point");
            }
            break;
        case Stage::HeldAtPickUp:
            if (VanDetection::detected) {
                stage_ = Stage::Boarding;
                Report("passengers are boarding");
            }
            break;
        case Stage::Boarding:
            // Both conditions are needed: everyone picked up, and the van released again.
            if (PickUpCompleted::PickAll && !held) {
                stage_ = Stage::ToDrop;
                Report("all aboard; driving to the drop point");
            }
            break;
        case Stage::ToDrop:
            if (DropPointVan::vanDrop) {
                stage_ = Stage::Alighting;
                Report("stopped at the drop point; passengers are stepping out");
            }
            break;
        case Stage::Alighting:
        case Stage::Done: break;
    }
    // Uses the stage as just updated, so the frame that enters ToDrop already steers.
    if (held) {
        input_.SetAxis("Vertical", 0);
        input_.SetAxis("Horizontal", 0);
    } else if (stage_ == Stage::ToPickUp || stage_ == Stage::ToDrop) {
        bool turnAhead = false;
        Vec3 target = NextTarget(*van, *point, turnAhead);
        Vec3 toPoint = point->transform().position() - van->transform().position();
        toPoint.y = 0;
        // The distance is to the mission point, not the waypoint, so the van slows within 25 of it
        // even with waypoints left.
        Steer(*van, target, turnAhead || toPoint.Length() < kApproachDistance);
    }
}
