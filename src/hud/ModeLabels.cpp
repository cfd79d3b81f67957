/*
 * Polls the current controller's car and inside camera each frame, reduces them to small mode
 * numbers and passes these to Write, which touches a label only on a change.
 */
#include "hud/ModeLabels.h"

#include "hud/GUICOntroller.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace {
// Indexed by the number OnFrame computes, so the order must match it; tilt is tested first and
// wins if both flags are set.
constexpr const char* kSteeringNames[] = {"BUTTONS", "WHEEL", "TILT"};
constexpr const char* kViewNames[] = {"CHASE", "DRIVER"};

// shown starts at -1, which matches no mode and forces the first write. A missing label leaves it
// unchanged, so the write is tried again next frame.
void Write(const Ref<SceneObject>& label, int& shown, int mode, const char* const* names) {
    if (mode == shown || !label) return;
    if (auto* text = label->FindComponent<Text>()) text->text = names[mode];
    shown = mode;
}
}  // namespace

void ModeLabels::Describe(TypeBuilder<ModeLabels>& type) {
    type.Field("steering", &ModeLabels::steering).Field("view", &ModeLabels::view);
}

void ModeLabels::OnFrame() {
    GUICOntroller* controller = GUICOntroller::_instance;
    if (!controller) return;
    if (CarController* car = controller->player ? controller->player->FindComponent<CarController>() : nullptr)
        Write(steering, shownSteering_, car->tiltSteering ? 2 : (car->steeringWheel ? 1 : 0), kSteeringNames);
    const Camera* inside = controller->insideCamera ? controller->insideCamera->FindComponent<Camera>() : nullptr;
    Write(view, shownView_, inside && inside->enabled() ? 1 : 0, kViewNames);
}
