// What the simulated ads SDK puts on the screen, drawn above everything through its presenter
// hook: each visible banner as a labelled test creative at its anchor and size, and an open
// full-screen ad covering the screen with its close button (a rewarded ad's appears once its
// countdown has run, and closing it then earns the reward). While a full-screen ad is open every
// touch is its own; a tap on a banner clicks it; the UI keeps clear of every banner drawn.
// Headless too: the draw list is built either way.
//
//   AdOverlay overlay(engine, ads, ui);   // sits on the UI as its overlay while it lives
//   renderer.Draw(overlay.drawList());    // last, over the UI
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sdk/ads/AdsSdk.h"
#include "platform/ui/UiSystem.h"

class AdOverlay final : public FrameHook, private AdPresenter, private UiOverlay {
public:
    static constexpr float kRewardCountdown = 5;  // real seconds before a rewarded ad may be closed
    static constexpr float kCloseSize = 72;       // reference units

    AdOverlay(Engine& engine, AdsSdk& ads, UiSystem& ui);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    const UiDrawList& drawList() const { return draws_; }
    // The open full-screen ad's close button, in screen pixels; empty when none can be pressed.
    std::optional<Rect> closeButton() const;
    // Where the banner view `bannerId` was drawn in the last frame (screen pixels); empty when it
    // was not on screen (hidden, not loaded, or destroyed).
    std::optional<Rect> BannerRect(uint64_t bannerId) const;

    void OnRender() override;

private:
    struct ShownBanner {
        uint64_t id;
        Rect rect;
    };
    void DrawBanner(uint64_t bannerId, AdPosition position, float widthPixels, float heightPixels,
                    std::string_view adUnitId) override;
    void DrawFullScreenAd(AdFormat format, std::string_view adUnitId) override;
    bool TakeTouch(const Touch& touch, UiPoint at) override;
    Rect CloseRect() const;

    Engine& engine_;
    AdsSdk& ads_;
    UiSystem& ui_;
    UiSystem::Metrics metrics_;
    UiDrawList draws_;
    std::vector<ShownBanner> banners_;
    bool fullScreenOpen_ = false;
    bool closable_ = false;
    bool wasOpen_ = false;
    double openedAt_ = 0;  // real time
    int finger_ = -1;      // the finger the overlay holds
    bool fingerOnClose_ = false;
    uint64_t fingerBanner_ = 0;
    char countdown_[32] = {};
};
