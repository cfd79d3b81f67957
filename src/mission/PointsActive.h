// The point holder of a level: child 0 (the pick-up point) is shown all along, child 1 (the
// drop point) once every passenger has boarded; other children stay hidden.
#pragma once

#include "platform/core/Component.h"

class PointsActive : public Component {
public:
    int count = 0;

    void OnFirstFrame() override;
    void OnFrame() override;
};
