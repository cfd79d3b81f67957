/*
 * Runs one sequence, started by the panel opening or by CompletAdsWin, that holds the buttons
 * locked around a timed ad. Locking comes first and unlocking last on both paths, with or without
 * an ad, and nativeadsload fires only after the buttons work again.
 */
#include "hud/InterstitalAdsLevelWin.h"

#include "ads/AdsController.h"
#include "hud/LoadingOverlay.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"

void InterstitalAdsLevelWin::Describe(TypeBuilder<InterstitalAdsLevelWin>& type) {
    type.Field("waittime", &InterstitalAdsLevelWin::waittime)
        .Field("btns", &InterstitalAdsLevelWin::btns)
        .Field("nativeadsload", &InterstitalAdsLevelWin::nativeadsload)
        .Operation("CompletAdsWin", &InterstitalAdsLevelWin::CompletAdsWin)
        .Operation("ButtonsIntreactableFalseorTrue", &InterstitalAdsLevelWin::ButtonsIntreactableFalseorTrue);
}

void InterstitalAdsLevelWin::OnEnabled() { StartSequence(ShowcompleteAdsAfterLevelWin()); }

void InterstitalAdsLevelWin::CompletAdsWin() { StartSequence(ShowcompleteAdsAfterLevelWin()); }

void InterstitalAdsLevelWin::ButtonsIntreactableFalseorTrue(bool isActive) {
    for (const Ref<Button>& button : btns)
        if (button) button->interactable = isActive;
}

Sequence InterstitalAdsLevelWin::ShowcompleteAdsAfterLevelWin() {
    ButtonsIntreactableFalseorTrue(false);
    co_await WaitReal(waittime);
    // Fetched after the wait, so the decision rests on the controller and connection as they are
    // then.
    Ref<AdsController> ads = AdsController::Instance();
    if (ads && ads->IsInternetAvailable()) {
        LoadingOverlay overlay(*ads);
        co_await WaitReal(kOverlayBeforeAd);
        // The controller can disappear during the overlay wait; the sequence then goes on without
        // the ad and still unlocks the buttons.
        if (ads) ads->ShowInterstitial2();
        co_await WaitReal(kOverlayAfterAd);
        overlay.Hide();
    }
    ButtonsIntreactableFalseorTrue(true);
    nativeadsload.Invoke();
}
