// Under the driving screen's STEER and VIEW buttons, the mode each stands in now: the van's
// steering ("WHEEL", "BUTTONS" or "TILT", from its vehicle controller's two flags) and the view
// ("CHASE", or "DRIVER" while the inside camera is on). Read every frame, so a mode changed by
// anything (a press, the pause clearing the wheel, the scene's own start) shows at once; a label
// is rewritten only when its mode changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class ModeLabels : public Component {
public:
    Ref<SceneObject> steering;  // carries the Text of the steering mode
    Ref<SceneObject> view;      // carries the Text of the view

    static void Describe(TypeBuilder<ModeLabels>& type);

    void OnFrame() override;

private:
    int shownSteering_ = -1, shownView_ = -1;
};
