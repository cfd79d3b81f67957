#include "ads/NativeBanner.h"

#include "ads/AdsController.h"
#include "platform/data/ComponentRegistry.h"

void NativeBanner::Describe(TypeBuilder<NativeBanner>& type) { type.Field("bottomright", &NativeBanner::bottomright); }

// An existing native view moves to this screen's corner too, so the view and its background,
// drawn at the position field, stay together.
void NativeBanner::OnEnabled() {
    AdsController* ads = AdsController::Instance();
    if (!ads || !ads->IsInternetAvailable()) return;
    ads->SetNativeBannerPosition(bottomright ? AdPosition::BottomRight : AdPosition::BottomLeft);
    ads->ShowBannerNative();
}

void NativeBanner::OnDisabled() {
    if (AdsController* ads = AdsController::Instance()) ads->HideBannerNative();
}
