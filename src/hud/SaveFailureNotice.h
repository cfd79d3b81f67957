// Tells the player, once a run, that progress cannot be saved on this device (a read-only or full
// store): the first frame the preferences store reports it cannot save, `notice` is shown for
// `seconds` of real time (a paused game does not hold it up), then hidden for good. The scene data
// keeps `notice` hidden until then.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class SaveFailureNotice : public Component {
public:
    static inline bool shownThisRun = false;  // the notice appears only once a run, not once a level

    Ref<SceneObject> notice;
    float seconds = 4.0f;

    static void Describe(TypeBuilder<SaveFailureNotice>& type);

    void OnFrame() override;

private:
    float remaining_ = 0;  // real seconds left on screen; 0 while hidden
};
