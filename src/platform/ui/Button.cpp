/*
 * Counts the fingers on the button and turns a lift over it into a click. Click checks the state
 * itself, so calls from code obey the same rules.
 */
#include "platform/ui/Button.h"

#include "platform/data/ComponentRegistry.h"

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("whenClicked", &Button::whenClicked).Field("interactable", &Button::interactable);
}

void Button::Click() {
    if (interactable && activeAndEnabled()) whenClicked.Invoke();
}

UiLook Button::look() const {
    if (!interactable) return UiLook::Disabled;
    return pressed() ? UiLook::Pressed : UiLook::Normal;
}

void Button::TouchDown(int, UiPoint, const Rect&) { ++fingers_; }

void Button::TouchUp(int, UiPoint, bool overThis) {
    // OnDisabled may have zeroed the count under a held finger.
    if (fingers_ > 0) --fingers_;
    if (overThis) Click();
}

void Button::TouchCancel(int) {
    if (fingers_ > 0) --fingers_;
}
