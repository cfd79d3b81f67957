/*
 * Runs the rotation as a sequence and keeps its position in cpcount, which the tap handler reads
 * too, so picture and link come from the same entry.
 */
#include "ads/NativeCp.h"

#include "ads/CrossPromotion.h"
#include "platform/data/ComponentRegistry.h"

void NativeCp::Describe(TypeBuilder<NativeCp>& type) {
    type.Field("native", &NativeCp::native).Field("ads", &NativeCp::ads).Operation("GameOpenLink", &NativeCp::GameOpenLink);
}

void NativeCp::OnEnabled() {
    cpcount = 0;
    StartSequence(CpBannerActive());
}

void NativeCp::OnDisabled() { StopAllSequences(); }

Sequence NativeCp::CpBannerActive() {
    // Ends the sequence before native[0] would be read from an empty list.
    if (!CrossPromotion::HasEntries(native.size(), *this)) co_return;
    for (;;) {
        CrossPromotion::Show(ads, native[cpcount].ads_sprite);
        co_await WaitReal(CrossPromotion::kSecondsPerEntry);
        // With three entries cpcount goes 0, 1, 2, 0.
        cpcount = CrossPromotion::Next(cpcount, native.size());
    }
}

void NativeCp::GameOpenLink() {
    if (CrossPromotion::HasEntries(native.size(), *this)) CrossPromotion::OpenStorePage(native[cpcount].gamelink);
}
