/*
 * Turns the ads SDK's state into a draw list once per frame and passes presses back to the SDK.
 * OnRender clears the last frame's results and hands this object to Present as the presenter;
 * DrawBanner and DrawFullScreenAd fill the draw list, banners_ and the full-screen flags.
 * TakeTouch, closeButton and BannerRect work from what that pass left behind, so they test the
 * rectangles last drawn. A press is remembered when the finger goes down and acts when it is
 * lifted.
 */
#include "app/AdOverlay.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr Color kBannerFace{0.96f, 0.96f, 0.9f, 1};
constexpr Color kBannerFrame{0.1f, 0.45f, 0.85f, 1};
constexpr Color kBannerText{0.1f, 0.1f, 0.15f, 1};
constexpr Color kScreenFace{0.06f, 0.07f, 0.1f, 1};
constexpr Color kCloseFace{1, 1, 1, 0.9f};
constexpr Color kCloseMark{0.05f, 0.05f, 0.05f, 1};
}  // namespace

AdOverlay::AdOverlay(Engine& engine, AdsSdk& ads, UiSystem& ui) : engine_(engine), ads_(ads), ui_(ui) {
    banners_.reserve(4);
    engine.AddHook(*this);
    ui.SetOverlay(this);
}

// The engine and the UI must outlive the overlay, because it unregisters from both here.
AdOverlay::~AdOverlay() {
    ui_.SetOverlay(nullptr);
    engine_.RemoveHook(*this);
}

void AdOverlay::OnRender() {
    // Measured before Present, since the drawing methods place everything from metrics_.
    metrics_ = ui_.Measure();
    draws_.Clear();
    banners_.clear();
    fullScreenOpen_ = false;
    ads_.Present(*this);
    // During Present this flag still tells whether an ad was open in the previous frame. Clearing
    // it after a frame without one lets the next ad start a new countdown.
    if (!fullScreenOpen_) wasOpen_ = false;
}

Rect AdOverlay::CloseRect() const {
    // With a safe area 1920 wide starting at 0 and a scale of 1, the button's left edge is at 1920
    // - 72 - 24 = 1824.
    float size = kCloseSize * metrics_.scale, margin = 24 * metrics_.scale;
    const Rect& safe = metrics_.safe;
    return {safe.x + safe.width - size - margin, safe.y + margin, size, size};
}

std::optional<Rect> AdOverlay::closeButton() const {
    // Both flags are needed: closable_ keeps its value after an ad has closed.
    if (!fullScreenOpen_ || !closable_) return std::nullopt;
    return CloseRect();
}

std::optional<Rect> AdOverlay::BannerRect(uint64_t bannerId) const {
    for (const ShownBanner& b : banners_)
        if (b.id == bannerId) return b.rect;
    return std::nullopt;
}

void AdOverlay::DrawBanner(uint64_t bannerId, AdPosition position, float widthPixels, float heightPixels,
                           std::string_view adUnitId) {
    const Rect& s = metrics_.safe;
    // Starts centred on both axes, and each case replaces only the axes its anchor fixes. In a
    // safe area 1000 wide from 0, a Top banner of 320 keeps x = 340.
    float x = s.x + (s.width - widthPixels) / 2, y = s.y + (s.height - heightPixels) / 2;
    switch (position) {
    case AdPosition::Top: y = s.y; break;
    case AdPosition::Bottom: y = s.y + s.height - heightPixels; break;
    case AdPosition::TopLeft: x = s.x, y = s.y; break;
    case AdPosition::TopRight: x = s.x + s.width - widthPixels, y = s.y; break;
    case AdPosition::BottomLeft: x = s.x, y = s.y + s.height - heightPixels; break;
    case AdPosition::BottomRight: x = s.x + s.width - widthPixels, y = s.y + s.height - heightPixels; break;
    case AdPosition::Center: break;
    }
    Rect rect{x, y, widthPixels, heightPixels};
    banners_.push_back({bannerId, rect});
    ui_.Cover(rect);
    // At least one pixel, so that the frame stays visible at small scales.
    float frame = std::max(1.0f, 2 * metrics_.scale);
    draws_.Fill(rect, kBannerFrame);
    draws_.Fill({x + frame, y + frame, widthPixels - 2 * frame, heightPixels - 2 * frame}, kBannerFace);
    // A banner 50 pixels high at scale 1 gets a text size of 21; taller ones stop at 28 times the
    // scale.
    float line = std::min(heightPixels * 0.42f, 28 * metrics_.scale);
    draws_.Text({x, y, widthPixels, heightPixels * 0.6f}, "Test Ad", line, kBannerText, TextAlign::Centre);
    // The unit's name fits the view's width (a bold digit is about 0.7 of the text size wide).
    float unitLine = std::min(line * 0.55f, widthPixels * 0.9f / (0.7f * static_cast<float>(std::max<size_t>(adUnitId.size(), 1))));
    draws_.Text({x, y + heightPixels * 0.5f, widthPixels, heightPixels * 0.5f}, adUnitId, unitLine, kBannerFrame,
                TextAlign::Centre);
}

void AdOverlay::DrawFullScreenAd(AdFormat format, std::string_view adUnitId) {
    double now = engine_.time().realTime;
    if (!wasOpen_) openedAt_ = now;
    wasOpen_ = fullScreenOpen_ = true;
    const Rect& screen = metrics_.screen;
    float scale = metrics_.scale;
    draws_.Fill(screen, kScreenFace);
    bool rewarded = format == AdFormat::Rewarded;
    draws_.Text({screen.x, screen.y + screen.height * 0.32f, screen.width, 80 * scale},
                rewarded ? "Test Ad: rewarded video" : "Test Ad: interstitial", 64 * scale, Color::White(),
                TextAlign::Centre);
    draws_.Text({screen.x, screen.y + screen.height * 0.48f, screen.width, 40 * scale}, adUnitId, 28 * scale,
                {0.6f, 0.75f, 1, 1}, TextAlign::Centre);
    // Two seconds after opening, a rewarded ad has 5 - 2 = 3 seconds left. An interstitial has 0
    // and can be closed at once.
    float left = rewarded ? kRewardCountdown - static_cast<float>(now - openedAt_) : 0;
    closable_ = left <= 0;
    if (!closable_) {
        // Rounding up keeps the display at 1 until the last second has run out, so it never shows
        // 0.
        std::snprintf(countdown_, sizeof countdown_, "Reward in %d s", static_cast<int>(std::ceil(left)));
        draws_.Text({screen.x, screen.y + screen.height * 0.62f, screen.width, 48 * scale}, countdown_, 36 * scale,
                    {1, 0.85f, 0.3f, 1}, TextAlign::Centre);
        return;
    }
    if (rewarded)
        draws_.Text({screen.x, screen.y + screen.height * 0.62f, screen.width, 48 * scale}, "Reward earned: close the ad",
                    36 * scale, {0.5f, 1, 0.5f, 1}, TextAlign::Centre);
    Rect close = CloseRect();
    draws_.Fill(close, kCloseFace, true);
    draws_.Text(close, "X", close.height * 0.6f, kCloseMark, TextAlign::Centre);
}

bool AdOverlay::TakeTouch(const Touch& touch, UiPoint at) {
    if (touch.phase == TouchPhase::Down) {
        uint64_t banner = 0;
        // The loop does not stop at the first hit: where banners overlap, the one drawn last takes
        // the touch.
        for (const ShownBanner& b : banners_)
            if (b.rect.Contains(at.x, at.y)) banner = b.id;
        if (!fullScreenOpen_ && !banner) return false;
        finger_ = touch.finger;
        fingerOnClose_ = fullScreenOpen_ && closable_ && CloseRect().Contains(at.x, at.y);
        // An open full-screen ad covers the banners, so a press above one must not count as a
        // click on it.
        fingerBanner_ = fullScreenOpen_ ? 0 : banner;
        return true;
    }
    if (touch.finger != finger_) return false;  // a finger already on the UI stays the UI's
    if (touch.phase == TouchPhase::Up) {
        // The press has to begin and end on the button; sliding off before lifting the finger
        // leaves the ad open.
        if (fingerOnClose_ && CloseRect().Contains(at.x, at.y)) ads_.CloseFullScreenAd();
        // Looks the banner up again by its id, so one that went off the screen during the press is
        // not clicked.
        for (const ShownBanner& b : banners_)
            if (b.id == fingerBanner_ && b.rect.Contains(at.x, at.y)) ads_.ClickBanner(b.id);
    }
    // Lets go of the finger once its touch is over; its movements until then are consumed without
    // effect.
    if (touch.phase == TouchPhase::Up || touch.phase == TouchPhase::Cancel) finger_ = -1;
    return true;
}
