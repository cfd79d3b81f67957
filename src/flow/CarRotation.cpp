/*
 * Reads the first touch each frame and turns Car by its horizontal motion, unless a second finger
 * is down.
 */
#include "flow/CarRotation.h"

#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"

void CarRotation::Describe(TypeBuilder<CarRotation>& type) {
    type.Field("Car", &CarRotation::Car).Field("RotationSpeed", &CarRotation::RotationSpeed);
}

void CarRotation::OnFrame() {
    if (Input::TouchesDown() == 0) return;
    const Touch touch = Input::TouchAt(0);
    // Tested every frame, so a drag stops turning the van once the finger leaves the square.
    const bool inside = touch.position.x >= 0 && touch.position.x < kDragAreaPixels && touch.position.y >= 0 &&
                        touch.position.y < kDragAreaPixels;
    if (!inside) return;
    Log::Debug("Inside");  // every frame of a drag: the log file only
    if (Input::TouchesDown() > 1) return;
    if (touch.phase != TouchPhase::Move || !Car) return;
    // A positive angle turns clockwise seen from above.
    const float degrees = -touch.motion.x * RotationSpeed;
    // At RotationSpeed 1, ten pixels to the right give -10 degrees, anticlockwise from above.
    Car->transform().SetRotation(Quat::Euler({0, degrees, 0}) * Car->transform().rotation());
}
