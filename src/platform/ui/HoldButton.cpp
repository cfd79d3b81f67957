/*
 * Tracks which fingers are on the button in a small fixed table, from which held() is worked out
 * afresh at each call. A touch takes a slot when it goes down, updates it while moving and frees
 * it on release or cancel.
 */
#include "platform/ui/HoldButton.h"

#include "platform/data/ComponentRegistry.h"

void HoldButton::Describe(TypeBuilder<HoldButton>& type) { type.Field("button", &HoldButton::button); }

bool HoldButton::held() const {
    for (const FingerOn& f : fingers_)
        if (f.used && f.over) return true;
    return false;
}

HoldButton::FingerOn* HoldButton::Slot(int finger) {
    // A free slot has finger 0 as well, so without the `used` test finger 0 would match it.
    for (FingerOn& f : fingers_)
        if (f.used && f.finger == finger) return &f;
    return nullptr;
}

// A repeated down for a tracked finger changes nothing, and a fifth finger finds no free slot and
// is ignored.
void HoldButton::TouchDown(int finger, UiPoint, const Rect&) {
    if (Slot(finger)) return;
    for (FingerOn& f : fingers_)
        if (!f.used) {
            f = {true, finger, true};
            return;
        }
}

void HoldButton::TouchMove(int finger, UiPoint at, const Rect& rect) {
    if (FingerOn* f = Slot(finger)) f->over = rect.Contains(at.x, at.y);
}

void HoldButton::TouchUp(int finger, UiPoint, bool) { TouchCancel(finger); }

void HoldButton::TouchCancel(int finger) {
    if (FingerOn* f = Slot(finger)) *f = {};
}
