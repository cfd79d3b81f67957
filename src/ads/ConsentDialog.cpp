/*
 * Decides on the first frame whether the consent panel is visible, then routes both answer buttons
 * through Answer, which stores the choice, tells the ads SDK and hides the panel. Ask shows the
 * panel again whatever is stored.
 */
#include "ads/ConsentDialog.h"

#include "ads/AdsDeployment.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/os/OsServices.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "state/Preferences.h"
#include "state/Progress.h"

void ConsentDialog::Describe(TypeBuilder<ConsentDialog>& type) {
    type.Field("dialog", &ConsentDialog::dialog).Field("privacyAddress", &ConsentDialog::privacyAddress);
    type.Operation("Personalised", &ConsentDialog::Personalised)
        .Operation("NonPersonalised", &ConsentDialog::NonPersonalised)
        .Operation("OpenPrivacyPage", &ConsentDialog::OpenPrivacyPage)
        .Operation("Ask", &ConsentDialog::Ask);
}

void ConsentDialog::OnFirstFrame() {
    const AdsDeployment* deployment = engine().service<AdsDeployment>();
    // Only the key's presence counts, so a stored 1 silences the question just as a stored 2 does.
    // A missing deployment service also means not asking, and the panel is then hidden even if the
    // scene left it active.
    const bool ask = deployment && deployment->askConsent && !Preferences::HasKey(Progress::kAdsConsentKey);
    if (dialog) dialog->SetActive(ask);
}

void ConsentDialog::Personalised() { Answer(Progress::kConsentPersonalised); }

void ConsentDialog::NonPersonalised() { Answer(Progress::kConsentNonPersonalised); }

void ConsentDialog::Ask() {
    if (dialog) dialog->SetActive(true);
}

void ConsentDialog::OpenPrivacyPage() {
    if (auto* os = engine().service<OsServices>()) os->OpenUrl(privacyAddress);
}

void ConsentDialog::Answer(int consent) {
    // Stored before the SDK is looked up, so the choice is kept even when there is no SDK to tell.
    Preferences::SetInt(Progress::kAdsConsentKey, consent);
    if (auto* ads = engine().service<AdsSdk>()) ads->SetPersonalisedAds(consent == Progress::kConsentPersonalised);
    else Log::Warning("No mobile ads SDK: the answer is stored for the next run");
    if (dialog) dialog->SetActive(false);
}
