// A retained UI button: a click (a finger pressed and lifted on it, as on phones) runs its whenClicked
// listeners while it is interactable, enabled and on an active object. It shows pressed while a
// finger holds it and disabled while it is not interactable, through the Image on its object. A
// button that is not interactable still keeps touches from what lies under it.
// Scene data sets the listeners; code may add its own.
#pragma once

#include "platform/data/EventList.h"
#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;

class Button : public UiElement {
public:
    EventList whenClicked;
    bool interactable = true;

    static void Describe(TypeBuilder<Button>& type);

    // The player clicks the button.
    void Click();
    bool pressed() const { return fingers_ > 0; }

    bool BlocksTouches() const override { return true; }
    bool isControl() const override { return true; }
    bool takesTouches() const override { return interactable; }
    UiLook look() const override;
    void TouchDown(int finger, UiPoint at, const Rect& rect) override;
    void TouchUp(int finger, UiPoint at, bool overThis) override;
    void TouchCancel(int finger) override;
    void OnDisabled() override { fingers_ = 0; }

private:
    int fingers_ = 0;
};
