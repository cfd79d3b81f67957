// The painted part of the driving scene's van: on its first frame it takes the colour chosen in
// the paint view, if one was chosen in this run.
#pragma once

#include "platform/core/Component.h"

class ApplyColor : public Component {
public:
    void OnFirstFrame() override;
};
