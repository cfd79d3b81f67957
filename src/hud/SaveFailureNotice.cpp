/*
 * Polls the preferences store until it reports that it cannot save, then shows the notice and
 * counts it down in real time.
 */
#include "hud/SaveFailureNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/prefs/PreferencesStore.h"

void SaveFailureNotice::Describe(TypeBuilder<SaveFailureNotice>& type) {
    type.Field("notice", &SaveFailureNotice::notice).Field("seconds", &SaveFailureNotice::seconds);
}

void SaveFailureNotice::OnFrame() {
    // The countdown comes first: shownThisRun is already true by then, and its early return would
    // leave the notice on screen.
    if (remaining_ > 0) {
        remaining_ -= Time::realDeltaTime();
        if (remaining_ <= 0 && notice) notice->SetActive(false);
        return;
    }
    if (shownThisRun || !notice) return;
    const PreferencesStore* store = Engine::Current()->service<PreferencesStore>();
    if (!store || store->CanSave()) return;
    shownThisRun = true;
    remaining_ = seconds;
    notice->SetActive(true);
}
