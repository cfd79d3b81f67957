// The retained UI's engine service, a frame hook. At the start of every GUI pass it lays out
// every enabled canvas (reference units scaled uniformly: min(width / 1280, height / 800) pixels
// per unit, inside the safe area), sends the frame's touches to the topmost element under each
// (mouse and fingers alike; a finger stays with the element it went down on), publishes the held
// hold buttons to the input state and fills the draw list the renderer draws after the 3D scene.
// An overlay (the ads SDK's screen) sees every new touch first and may keep it from the UI.
// Works headless: only the pixels need a window.
//
// Shown banners are kept clear like a notch: whatever draws a banner above the UI reports its
// rectangle each frame (Cover), and so does every banner canvas (Canvas::banner) by being laid
// out. Each such rectangle takes the side of the safe area it touches that costs the smaller
// share of the screen (a strip at the top: the top; a medium rectangle in a bottom corner of a
// landscape screen: that side), and the canvases that keep to the safe area are laid out in what
// is left, the clear area. Banner canvases themselves keep to the whole safe area, and canvases
// that ignore the safe area ignore banners too. No banner: the clear area is the safe area.
//
//   UiSystem ui(engine);                       // the engine's UiSystem while it lives
//   ui.SetSafeArea({0, 44, 0, 34});            // pixels kept clear: left, top, right, bottom
//   ui.InjectTouch(touch);                     // a scripted finger, routed with the next frame's
//   engine.RunFrame(1 / 60.0f);
//   ui.drawList();                              // what the UI drew this frame
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiElement.h"

class Canvas;

// What sits above the whole UI and may take touches first: the ads SDK's banners and full-screen ads.
class UiOverlay {
public:
    virtual ~UiOverlay() = default;
    // Every touch comes here first: true when it is the overlay's (it then goes no further).
    virtual bool TakeTouch(const Touch& touch, UiPoint at) = 0;
};

struct SafeAreaInsets {
    float left = 0, top = 0, right = 0, bottom = 0;  // pixels
};

class UiSystem final : public FrameHook {
public:
    static constexpr int kMaxFingers = 16;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void SetSafeArea(SafeAreaInsets insets) { insets_ = insets; }
    void SetOverlay(UiOverlay* overlay) { overlay_ = overlay; }
    // A touch routed with the next GUI pass as if a finger made it (position as in Touch: pixels
    // from the bottom-left corner).
    void InjectTouch(const Touch& touch) { injected_.push_back(touch); }
    // Plays a button's click sound; by default through the engine's AudioDevice at master volume.
    std::function<void(const AudioClip&)> playClick;

    struct Metrics {
        Rect screen, safe;  // pixels, origin top-left
        Rect clear;         // the safe area less the sides the banners of the last layout cover
        float scale = 1;    // pixels per reference unit
    };
    // The screen as it is now.
    Metrics Measure() const;

    // Something drawn above the UI covers `rect` (screen pixels): the next layout keeps clear of
    // it. Reported every frame while it is shown.
    void Cover(const Rect& rect) { coverRequests_.push_back(rect); }
    // What the last layout kept clear of: the reported rectangles and the banner canvases'.
    const std::vector<Rect>& covered() const { return covered_; }

    // The layout of the last GUI pass.
    float scale() const { return scale_; }
    Rect screen() const { return screen_; }
    Rect safeArea() const { return safe_; }
    Rect clearArea() const { return clear_; }
    const UiDrawList& drawList() const { return draws_; }
    // The object's screen rectangle now (the screen as it is now), laid out through its parents up to its canvas; empty when
    // it is not under an enabled canvas or not active.
    std::optional<Rect> RectOf(const SceneObject& object) const;
    // The element a touch at `at` (screen pixels, origin top-left) would go to in the last layout;
    // nullptr when nothing that takes touches is topmost there.
    UiElement* TouchTargetAt(UiPoint at) const;

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    void OnGuiBegin() override;

private:
    struct Entry {
        UiElement* element;
        Rect rect;
        UiElement* control;  // the control of the same object, if any
        const Canvas* canvas;
    };
    struct Capture {
        bool used = false;
        int finger = 0;
        Ref<UiElement> element;
    };
    // Where a canvas's direct children are placed from.
    static Rect AreaOf(const Canvas& canvas, const Metrics& m);
    void Collect();
    void Walk(SceneObject& object, Rect parent, const Canvas& canvas);
    void Route(const Touch& touch);
    void CancelLostCaptures();
    const Entry* EntryOf(const UiElement* element) const;
    Capture* CaptureOf(int finger);
    void PlayClick(const Canvas& canvas) const;
    void PublishHeldButtons();
    void FillDrawList();

    Engine& engine_;
    UiOverlay* overlay_ = nullptr;
    SafeAreaInsets insets_;
    float scale_ = 1;
    Rect screen_, safe_, clear_;
    std::vector<Ref<Canvas>> canvases_;  // draw order
    std::vector<Entry> entries_;          // the last layout, drawing order
    std::vector<Rect> coverRequests_, reported_, covered_;  // for the next layout, for this one, all of this one's
    std::vector<Touch> injected_, routing_;
    std::vector<Capture> captures_;
    bool treeChanged_ = false;
    UiDrawList draws_;
};
