#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hud/GUICOntroller.h"
#include "mission/DropPointVan.h"
#include "mission/PickUpCompleted.h"
#include "mission/VanDetection.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/vehicle/CarController.h"

namespace {
constexpr float kCruiseReading = 30;    // speed reading on the way (about 36 km/h)
constexpr float kApproachReading = 12;  // near a mission point
constexpr float kApproachDistance = 25;
constexpr float kFullSteerDegrees = 25;
}  // namespace

Autopilot::Autopilot(Engine& engine, ScriptedInput& input, std::function<void(const std::string&)> report)
    : engine_(engine), input_(input), report_(std::move(report)) {
    engine.AddHook(*this);
}

Autopilot::~Autopilot() { engine_.RemoveHook(*this); }

void Autopilot::Report(const std::string& line) {
    char at[32];
    std::snprintf(at, sizeof at, " (%.1f s)", engine_.time().time);
    report_("Autopilot: " + line + at);
}

// The mission point the player is shown: the drop point once it is active, else the pick-up point.
SceneObject* Autopilot::MissionPoint() {
    // Found again when the one found is hidden: before the level's set-up every group is shown.
    if (!holder_ || !holder_->sceneObject().activeInTree())
        holder_ = Ref<PointsActive>(engine_.FindFirstOfType<PointsActive>());
    if (!holder_) return nullptr;
    Transform& t = holder_->transform();
    for (int i = std::min(t.childCount(), 2) - 1; i >= 0; --i)
        if (t.GetChild(i)->sceneObject().activeFlag()) return &t.GetChild(i)->sceneObject();
    return nullptr;
}

void Autopilot::Steer(SceneObject& van, Vec3 target) {
    Vec3 toTarget = target - van.transform().position();
    toTarget.y = 0;
    Vec3 forward = van.transform().forward();
    forward.y = 0;
    float distance = toTarget.Length();
    if (distance < 1e-3f || forward.SqrLength() < 1e-6f) return;
    // Signed heading error about the up axis: positive when the target is to the right.
    float error = std::atan2(forward.z * toTarget.x - forward.x * toTarget.z, Dot(forward, toTarget)) * 57.2958f;
    input_.SetAxis("Horizontal", std::clamp(error / kFullSteerDegrees, -1.0f, 1.0f));
    auto* car = van.FindComponent<CarController>();
    float reading = car ? car->speed : 0;
    float wanted = distance < kApproachDistance ? kApproachReading : kCruiseReading;
    if (std::abs(error) > 60) wanted = kApproachReading;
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

void Autopilot::OnFrameStart() {
    if (outcome_ != Outcome::Running) return;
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
        if (!announced_) Report("this level has no mission to drive");
        announced_ = true;
        return;
    }
    auto* body = van->FindComponent<PhysicsBody>();
    bool held = body && body->kinematic();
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
    if (held) {
        input_.SetAxis("Vertical", 0);
        input_.SetAxis("Horizontal", 0);
    } else if (stage_ == Stage::ToPickUp || stage_ == Stage::ToDrop) {
        Steer(*van, point->transform().position());
    }
}
