#include "ads/NativeBanner.h"

#include "ads/AdsController.h"
#include "platform/data/ComponentRegistry.h"

void NativeBanner::Describe(TypeBuilder<NativeBanner>& type) { type.Field("bottomright", &NativeBanner::bottomright); }

// Only the position field is written: a native view that already exists stays where it is, while
// a new view and the native background use the new corner.
void NativeBanner::OnEnabled() {
    AdsController* ads = AdsController::Instance();
    if (!ads || !ads->IsInternetAvailable()) return;
    ads->_NativeBannerPostions = bottomright ? AdPosition::BottomRight : AdPosition::BottomLeft;
    ads->ShowBannerNative();
}

void NativeBanner::OnDisabled() {
    if (AdsController* ads = AdsController::Instance()) ads->HideBannerNative();
}
