/*
 * Turns the object a fixed step each frame, 120 degrees a second at 60 fps.
 */
#include "flow/ImageRotation.h"

#include "platform/core/Transform.h"

void ImageRotation::OnFrame() { transform().Rotate({0, 0, kDegreesPerFrame}); }
