/*
 * Eases an object toward a target point by a share of the remaining distance each frame.
 */
#include "flow/MainMenuRotation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

void MainMenuRotation::Describe(TypeBuilder<MainMenuRotation>& type) { type.Field("pointCar", &MainMenuRotation::pointCar); }

void MainMenuRotation::OnFirstFrame() { engine().SetTimeScale(1); }

void MainMenuRotation::OnFrame() {
    if (!pointCar) return;
    const Vec3 p = transform().position();
    // A 0.02 s frame covers 0.04 of the gap, so 10 units become 9.6; the cap at 1 prevents
    // overshoot.
    transform().SetPosition(p + (pointCar->transform().position() - p) * std::min(2 * engine().time().deltaTime, 1.0f));
}
