// The hook through which a build that has a screen draws what the ads SDK would put there.
// AdsSdk::Present(presenter), called on the main thread in the render pass, reports every
// visible loaded banner and then the open full-screen ad, if any. The presenter must not call
// back into the SDK from these methods.
//
//   struct Overlay : AdPresenter {
//       void DrawBanner(uint64_t id, AdPosition at, float w, float h, std::string_view unit) override {...}
//       void DrawFullScreenAd(AdFormat format, std::string_view unit) override {...}
//   };
//   ads.Present(overlay);
//   ads.ClickBanner(id);          // when the player taps a drawn banner
//   ads.CloseFullScreenAd();      // when the player taps the close button
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/sdk/ads/AdsSdkTypes.h"

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void DrawBanner(uint64_t bannerId, AdPosition position, float widthPixels, float heightPixels,
                            std::string_view adUnitId) = 0;
    virtual void DrawFullScreenAd(AdFormat format, std::string_view adUnitId) = 0;
};
