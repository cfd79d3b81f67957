/*
 * Places the arrow over the van late in each frame and eases its yaw toward the heading
 * MissionGoal gives. Losing the stop clears aimed_, so the next leg starts with a snap, not a
 * swing.
 */
#include "mission/GuidancePointer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"

namespace {
constexpr float kDegrees = 57.29578f;

// `angle` in (-180, 180].
float Wrapped(float angle) {
    // fmod leaves less than one turn, so one shift is enough: 270 becomes -90.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    if (angle <= -180) angle += 360;
    return angle;
}
}  // namespace

void GuidancePointer::Describe(TypeBuilder<GuidancePointer>& type) {
    type.Field("arrow", &GuidancePointer::arrow)
        .Field("height", &GuidancePointer::height)
        .Field("lookAhead", &GuidancePointer::lookAhead)
        .Field("turnRate", &GuidancePointer::turnRate)
        .Field("tilt", &GuidancePointer::tilt);
}

void GuidancePointer::OnFirstFrame() { aimed_ = false; }

void GuidancePointer::OnLateFrame() {
    goal_.Update(engine());
    SceneObject* van = goal_.van();
    const bool shown = van && goal_.stop();
    if (arrow && arrow->activeFlag() != shown) arrow->SetActive(shown);
    if (!shown) {
        aimed_ = false;
        return;
    }
    const Vec3 at = van->transform().position();
    const Vec3 toward = goal_.Heading(lookAhead) - at;
    // Within 0.1 m the direction means little, so the old yaw stays.
    if (toward.x * toward.x + toward.z * toward.z > 0.01f) {
        const float wanted = std::atan2(toward.x, toward.z) * kDegrees;
        // The exponential makes easing independent of frame rate; rate 5 over 0.02 s covers about
        // 9.5%.
        const float share = aimed_ ? 1 - std::exp(-turnRate * Time::deltaTime()) : 1;
        // Wrapping the difference takes the short way: 170 to -170 turns by 20, not -340.
        yaw_ = Wrapped(yaw_ + Wrapped(wanted - yaw_) * share);
        aimed_ = true;
    }
    transform().SetPosition(at + Vec3{0, height, 0});
    if (!camera_) camera_ = Ref<SceneObject>(engine().FindByTag("MainCamera"));
    Vec3 view = camera_ ? at - camera_->transform().position() : Vec3{};
    view.y = 0;
    Quat heading = Quat::Euler({0, yaw_, 0});
    if (view.SqrLength() > 0.01f) heading = Quat::AngleAxis(-tilt, Cross(Vec3::Up(), view.Normalized())) * heading;
    transform().SetRotation(heading);
}
