// A retained UI button: a click runs its onClick listeners while it is interactable, enabled and on
// an active object. Scene data sets the listeners; code may add its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/EventList.h"

template <class T>
class TypeBuilder;

class Button : public Component {
public:
    EventList onClick;
    bool interactable = true;

    static void Describe(TypeBuilder<Button>& type);

    // The player taps the button.
    void Click();
};
