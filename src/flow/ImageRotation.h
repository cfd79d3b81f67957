// Spins its object (a picture) by 2 degrees about its own Z axis every frame: the rate is per
// frame, not per second.
#pragma once

#include "platform/core/Component.h"

class ImageRotation : public Component {
public:
    static constexpr float kDegreesPerFrame = 2;
    void OnFrame() override;
};
