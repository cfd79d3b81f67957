/*
 * Rotates the promoted games with one sequence per enabling. The sequence and the tap handler
 * share cpcount: the sequence advances it and redraws, and a tap reads it to pick the store page.
 */
#include "ads/BannerCp.h"

#include "ads/AdsController.h"
#include "ads/CrossPromotion.h"
#include "platform/data/ComponentRegistry.h"

void BannerCp::Describe(TypeBuilder<BannerCp>& type) {
    type.Field("banner", &BannerCp::banner)
        .Field("cpmain", &BannerCp::cpmain)
        .Field("cptitle", &BannerCp::cptitle)
        .Field("Image1", &BannerCp::Image1)
        .Field("Image2", &BannerCp::Image2)
        .Field("Image3", &BannerCp::Image3)
        .Operation("GameOpenLink", &BannerCp::GameOpenLink);
}

void BannerCp::OnEnabled() {
    cpcount = 0;
    if (AdsController* ads = AdsController::Instance()) ads->HideBanner();
    StartSequence(CpBannerActive());
}

// Without this, enabling again could leave two rotations advancing the same cpcount.
void BannerCp::OnDisabled() { StopAllSequences(); }

Sequence BannerCp::CpBannerActive() {
    // An empty list ends the sequence here, before banner[0] would be read out of range.
    if (!CrossPromotion::HasEntries(banner.size(), *this)) co_return;
    for (;;) {
        Display(banner[cpcount]);
        co_await WaitReal(CrossPromotion::kSecondsPerEntry);
        // The loop redraws straight after this with no wait between, so a tap opens the game whose
        // pictures are showing.
        cpcount = CrossPromotion::Next(cpcount, banner.size());
    }
}

void BannerCp::Display(const BannerData& entry) {
    CrossPromotion::Show(cptitle, entry.gamebg);
    CrossPromotion::Show(Image1, entry.Image1);
    CrossPromotion::Show(Image2, entry.Image2);
    CrossPromotion::Show(Image3, entry.Image3);
}

void BannerCp::GameOpenLink() {
    if (CrossPromotion::HasEntries(banner.size(), *this)) CrossPromotion::OpenStorePage(banner[cpcount].gamelink);
}
