// The start-up screen's progress bar: it fills on a timer (0.3 of the bar per second of game
// time; it measures no real loading work) and, once it reads 0.9 or more, asks for the main menu,
// again every frame until the switch. On its first frame it resets the time scale and keeps the
// screen from dimming for the rest of the run.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
class Slider;

class LoadingScreen : public Component {
public:
    static constexpr float kFillPerSecond = 0.3f;
    static constexpr float kSwitchAt = 0.9f;

    Ref<Slider> _Slider;

    static void Describe(TypeBuilder<LoadingScreen>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool switchRequested_ = false;  // logged once
};
