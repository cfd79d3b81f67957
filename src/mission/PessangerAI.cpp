/*
 * Walks a passenger along the children of `point`, one step a frame, while VanDetection::detected
 * is up and the van's speed reading is at most 3. `index` is the waypoint being approached; when
 * it becomes 7, the matching figure under `Sit` is shown and the passenger is destroyed.
 * PickUpCompleted waits until no such passenger is left.
 */
#include "mission/PessangerAI.h"

#include "mission/MissionObjects.h"
#include "mission/VanDetection.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Animator.h"

using namespace Mission;

namespace {
constexpr float kWalkingSpeedLimit = 3;
constexpr int kBoardedIndex = 7;  // past the seventh waypoint (index 6)

// "P1".."P5" sit on seats 0..4; any other name has no seat.
int SeatOf(const std::string& name) {
    if (name.size() == 2 && name[0] == 'P' && name[1] >= '1' && name[1] <= '5') return name[1] - '1';
    return -1;
}
}  // namespace

void PessangerAI::Describe(TypeBuilder<PessangerAI>& type) { type.Field("index", &PessangerAI::index); }

void PessangerAI::OnFirstFrame() {
    Sit = FindTagged(*this, "Sit");
    point = FindTagged(*this, "left");
    Player = FindTagged(*this, "Player");
}

void PessangerAI::OnFrame() {
    speed = SpeedReading(Player);
    auto* animator = FindComponent<Animator>();
    // A reading of exactly 3 clears the flag here, but the next test lets it through and the flag
    // is set again.
    if (speed >= kWalkingSpeedLimit && VanDetection::detected && animator) animator->SetFlag("walk", false);
    if (!VanDetection::detected || speed > kWalkingSpeedLimit) return;
    if (animator) animator->SetFlag("walk", true);
    if (!point || index > point->transform().childCount() - 1) return;
    Transform* waypoint = point->transform().GetChild(index);
    if (!waypoint) return;  // a negative index from the scene data: nowhere to walk

    distance = WalkToward(transform(), waypoint->position());
    // Arriving at index 6 makes it 7, so the boarding below runs in the same frame.
    if (distance <= 1) ++index;
    if (index == kBoardedIndex) {
        int seat = SeatOf(sceneObject().name());
        if (seat >= 0 && Sit) {
            if (Transform* figure = Sit->transform().GetChild(seat)) figure->sceneObject().SetActive(true);
        }
        engine().Destroy(sceneObject());
    }
}
