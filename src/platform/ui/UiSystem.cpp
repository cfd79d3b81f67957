/*
 * Runs the retained UI once per GUI pass, from OnGuiBegin. Collect flattens the active canvases
 * into entries_, in drawing order, with each element's rectangle and the control on its object.
 * Touches search that list from its end, so the topmost element wins, while drawing goes from its
 * start. A capture ties a finger to the element it went down on until the touch ends or the
 * element leaves the layout. The order matters: layout, touches, a second layout if a finger
 * lifted from an element, then lost captures, held buttons and draws.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Transform.h"
#include "platform/os/OsServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuiMatrix.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Placement.h"

namespace {
constexpr float kTouchesEdge = 1;  // pixels: a banner this close to a side of the safe area sits on it

// The safe area less, for each covered rectangle, the side it sits on that costs the smaller share
// of the safe area; a rectangle on no side (a centred banner) takes nothing.
Rect ClearArea(const Rect& safe, const std::vector<Rect>& covered) {
    float top = 0, bottom = 0, left = 0, right = 0;
    const float safeRight = safe.x + safe.width, safeBottom = safe.y + safe.height;
    for (const Rect& r : covered) {
        if (r.width <= 0 || r.height <= 0) continue;
        float* side = nullptr;
        float depth = 0, cheapest = 0;
        // Remembers the cheapest side so far. A 1000 x 100 banner along the top of a 1000 x 500
        // safe area touches the top, left and right: the top costs 100/500 = 0.2 and the others
        // 1000/1000 = 1, so only the top gives way, by 100.
        auto consider = [&](bool sitsOn, float sideDepth, float extent, float& inset) {
            if (!sitsOn || sideDepth <= 0 || extent <= 0) return;
            const float share = sideDepth / extent;
            // On a tie the side considered first wins: top, bottom, left, then right.
            if (side && share >= cheapest) return;
            side = &inset, depth = sideDepth, cheapest = share;
        };
        consider(r.y <= safe.y + kTouchesEdge, r.y + r.height - safe.y, safe.height, top);
        consider(r.y + r.height >= safeBottom - kTouchesEdge, safeBottom - r.y, safe.height, bottom);
        consider(r.x <= safe.x + kTouchesEdge, r.x + r.width - safe.x, safe.width, left);
        consider(r.x + r.width >= safeRight - kTouchesEdge, safeRight - r.x, safe.width, right);
        // Banners on the same side overlap rather than add up: depths of 100 and 60 take 100.
        if (side) *side = std::max(*side, depth);
    }
    return {safe.x + left, safe.y + top, std::max(0.0f, safe.width - left - right),
            std::max(0.0f, safe.height - top - bottom)};
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), captures_(kMaxFingers) {
    engine.AddHook(*this);
    engine.SetService<UiSystem>(this);
    playClick = [this](const AudioClip& clip) {
        auto* device = engine_.service<AudioDevice>();
        if (!device || !engine_.soundEffectsOn()) return;  // a click is a sound effect: the sound switch mutes it
        device->Start(clip, engine_.masterVolume(), false, "UI");
        device->CountPlay(clip);
    };
    // Starting capacities, not limits: they spare the per-pass lists from growing in an ordinary
    // frame.
    entries_.reserve(256);
    canvases_.reserve(16);
    coverRequests_.reserve(8);
    reported_.reserve(8);
    covered_.reserve(8);
    injected_.reserve(8);
    routing_.reserve(kMaxFingers);
}

UiSystem::~UiSystem() {
    engine_.RemoveHook(*this);
    if (engine_.service<UiSystem>() == this) engine_.SetService<UiSystem>(nullptr);
}

void UiSystem::Add(Canvas& canvas) {
    // A canvas already listed keeps its place even if its order has changed since; to move, it has
    // to be removed and added again.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    // After every canvas of the same or a lower order: equal orders draw in the order enabled.
    auto at = std::find_if(canvases_.begin(), canvases_.end(),
                           [&](const Ref<Canvas>& c) { return c && c->order > canvas.order; });
    canvases_.insert(at, Ref<Canvas>(&canvas));
}

void UiSystem::Remove(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

UiSystem::Metrics UiSystem::Measure() const {
    // Without an OsServices the screen counts as the reference size, which makes the scale 1.
    float width = GuiMatrix::kReferenceWidth, height = GuiMatrix::kReferenceHeight;
    if (auto* os = engine_.service<OsServices>()) {
        width = static_cast<float>(os->screenWidth());
        height = static_cast<float>(os->screenHeight());
    }
    Metrics m;
    m.screen = {0, 0, width, height};
    // The smaller ratio lets the reference layout fit both ways: a screen 2 times as wide and 1.5
    // times as high as the reference gets 1.5.
    m.scale = std::min(width / GuiMatrix::kReferenceWidth, height / GuiMatrix::kReferenceHeight);
    m.safe = {insets_.left, insets_.top, std::max(0.0f, width - insets_.left - insets_.right),
              std::max(0.0f, height - insets_.top - insets_.bottom)};
    // Uses covered_ as the last Collect left it. RectOf lays out with this area; OnGuiBegin
    // ignores it, because Collect works out a new one.
    m.clear = ClearArea(m.safe, covered_);
    return m;
}

Rect UiSystem::AreaOf(const Canvas& canvas, const Metrics& m) {
    if (!canvas.safeArea) return m.screen;
    // A banner canvas gets the whole safe area, since the clear area already has the banner's own
    // rectangle taken out and would push it away from its side.
    return canvas.banner ? m.safe : m.clear;
}

void UiSystem::Collect() {
    entries_.clear();
    // A canvas destroyed without being disabled first leaves a dead reference.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
                    canvases_.end());
    // The safe area stands in for the clear area, which is not known until the banners are placed;
    // AreaOf does not use it for a banner.
    Metrics m{screen_, safe_, safe_, scale_};
    covered_.assign(reported_.begin(), reported_.end());
    for (const Ref<Canvas>& ref : canvases_) {
        if (!ref->banner || !ref->activeAndEnabled()) continue;
        const auto* placement = ref->sceneObject().FindComponent<Placement>();
        const Rect area = AreaOf(*ref, m);
        // A banner canvas without an enabled Placement covers its whole area.
        covered_.push_back(placement && placement->enabled() ? placement->Place(area, scale_) : area);
    }
    // Every banner has to be in covered_ by now, because the canvases walked below are laid out in
    // what is left.
    clear_ = m.clear = ClearArea(safe_, covered_);
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas& canvas = *ref;
        if (!canvas.activeAndEnabled()) continue;
        Walk(canvas.sceneObject(), AreaOf(canvas, m), canvas);
    }
}

void UiSystem::Walk(SceneObject& object, Rect parent, const Canvas& canvas) {
    if (!object.activeInTree()) return;
    Rect rect = parent;
    UiElement* control = nullptr;
    // The rectangle and the control are settled before any entry is added, so the order of
    // components does not matter: a picture listed before its button still gets that button's look
    // and touches.
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        // Placed from `parent`, not from `rect`, so with several enabled placements the last one
        // counts and they do not build on each other.
        if (auto* placement = dynamic_cast<const Placement*>(component.get())) rect = placement->Place(parent, scale_);
        else if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->isControl())
            control = element;
    }
    for (const auto& component : object.components())
        if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->enabled())
            entries_.push_back({element, rect, control, &canvas});
    // Children are added after their parent, so they draw over it and are found first by a touch.
    for (Transform* child : object.transform().children()) {
        // A canvas inside another draws in its own order, laid out from the screen.
        const auto* inner = child->sceneObject().FindComponent<Canvas>();
        // An inner canvas that is disabled counts as a plain object, and its subtree is laid out
        // as part of this canvas.
        if (!inner || !inner->enabled()) Walk(child->sceneObject(), rect, canvas);
    }
}

UiElement* UiSystem::TouchTargetAt(UiPoint at) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->rect.Contains(at.x, at.y)) continue;
        // Only a control can be the target, and a touch on any element of its object goes to it.
        if (it->control && it->control->takesTouches()) return it->control;
        // A control that takes no touches now, or a blocking element without a control, ends the
        // search, so nothing beneath it is pressed. Other elements let the touch through.
        if (it->control || it->element->BlocksTouches()) return nullptr;
    }
    return nullptr;
}

// The result points into entries_, so the next Collect makes it invalid.
const UiSystem::Entry* UiSystem::EntryOf(const UiElement* element) const {
    for (const Entry& e : entries_)
        if (e.element == element) return &e;
    return nullptr;
}

UiSystem::Capture* UiSystem::CaptureOf(int finger) {
    for (Capture& c : captures_)
        if (c.used && c.finger == finger) return &c;
    return nullptr;
}

void UiSystem::PlayClick(const Canvas& canvas) const {
    if (canvas.clickSound && playClick) playClick(*canvas.clickSound);
}

std::optional<Rect> UiSystem::RectOf(const SceneObject& object) const {
    if (!object.activeInTree()) return std::nullopt;
    // The chain from the object up to its canvas, then placed from the canvas down.
    const SceneObject* chain[64];
    int depth = 0;
    const Canvas* canvas = nullptr;
    // Stops at the nearest active canvas, as Walk does for nested ones. An object with no such
    // canvas within 64 levels, itself included, has no rectangle.
    for (const SceneObject* o = &object; o && depth < 64; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) {
        chain[depth++] = o;
        if (const auto* c = o->FindComponent<Canvas>(); c && c->activeAndEnabled()) {
            canvas = c;
            break;
        }
    }
    if (!canvas) return std::nullopt;
    // Measured afresh, so the answer follows the current screen size and insets even between
    // passes.
    Metrics m = Measure();
    Rect rect = AreaOf(*canvas, m);
    // The canvas object's own Placement counts too; an object without an enabled one passes its
    // parent's rectangle on.
    for (int i = depth - 1; i >= 0; --i)
        if (const auto* placement = chain[i]->FindComponent<Placement>(); placement && placement->enabled())
            rect = placement->Place(rect, m.scale);
    return rect;
}

void UiSystem::Route(const Touch& touch) {
    // Touches count y from the bottom, the layout from the top.
    UiPoint at{touch.position.x, screen_.height - touch.position.y};
    // The overlay is asked first, and a touch it takes reaches neither the captures nor the
    // elements.
    if (overlay_ && overlay_->TakeTouch(touch, at)) return;
    Capture* capture = CaptureOf(touch.finger);
    if (touch.phase == TouchPhase::Down) {
        if (capture) {  // a down for a finger we hold: the old touch was lost
            if (UiElement* old = capture->element.get()) old->TouchCancel(touch.finger);
            *capture = {};
        }
        UiElement* target = TouchTargetAt(at);
        if (!target) return;
        auto free = std::find_if(captures_.begin(), captures_.end(), [](const Capture& c) { return !c.used; });
        // With every capture slot in use the finger is ignored, and its later moves and lift find
        // no capture.
        if (free == captures_.end()) return;
        *free = {true, touch.finger, Ref<UiElement>(target)};
        // Not null: the target is an enabled control, and Walk adds an entry for each enabled
        // element on an object it visits.
        const Entry* entry = EntryOf(target);
        target->TouchDown(touch.finger, at, entry->rect);
        // The click sounds on the press, not on the lift.
        if (dynamic_cast<Button*>(target)) PlayClick(*entry->canvas);
        return;
    }
    // A finger that went down on no element stays without one, even if it slides onto a button
    // later.
    if (!capture) return;
    UiElement* target = capture->element.get();
    const Entry* entry = target ? EntryOf(target) : nullptr;
    // The element was destroyed or has left the layout since the finger went down. A surviving one
    // is told, and the slot is freed either way.
    if (!entry) {
        if (target) target->TouchCancel(touch.finger);
        *capture = {};
        return;
    }
    switch (touch.phase) {
    case TouchPhase::Move:
    case TouchPhase::Hold:
        target->TouchMove(touch.finger, at, entry->rect);
        break;
    case TouchPhase::Up: {
        *capture = {};
        bool over = entry->rect.Contains(at.x, at.y) && TouchTargetAt(at) == target;
        target->TouchUp(touch.finger, at, over);
        treeChanged_ = true;  // a click may have switched panels
        break;
    }
    case TouchPhase::Cancel:
        *capture = {};
        target->TouchCancel(touch.finger);
        break;
    case TouchPhase::Down:
        // Not reached, since a Down has already returned above.
        break;
    }
}

// An element that left the layout (deactivated, destroyed, no longer taking touches) loses its fingers.
void UiSystem::CancelLostCaptures() {
    for (Capture& c : captures_) {
        if (!c.used) continue;
        UiElement* element = c.element.get();
        // Checked after any second Collect, so a panel closed by a click gives up its other
        // fingers in the same pass.
        if (element && EntryOf(element) && element->takesTouches()) continue;
        if (element) element->TouchCancel(c.finger);
        c = {};
    }
}

void UiSystem::PublishHeldButtons() {
    auto* state = engine_.service<InputState>();
    if (!state) return;
    // Rebuilt each pass, so a button that was released or hidden drops out by itself. Two held
    // buttons with the same `button` value are listed twice.
    state->screenButtonsHeld.clear();
    for (const Entry& e : entries_)
        if (auto* hold = dynamic_cast<const HoldButton*>(e.element); hold && hold->held())
            state->screenButtonsHeld.push_back(hold->button);
}

void UiSystem::FillDrawList() {
    draws_.Clear();
    for (const Entry& e : entries_)
        e.element->AddDraws(draws_, e.rect, scale_, e.control ? e.control->look() : UiLook::Normal);
}

void UiSystem::OnGuiBegin() {
    Metrics m = Measure();
    screen_ = m.screen;
    safe_ = m.safe;
    scale_ = m.scale;
    // Requests gathered since the last pass count for this pass only; a rectangle that is not
    // requested again gives its space back. Swapping keeps the memory of both lists.
    reported_.swap(coverRequests_);
    coverRequests_.clear();
    Collect();
    // Touches are copied and injected_ is emptied before routing starts, so a touch that a handler
    // adds to injected_ waits for the next pass and does not disturb the loop.
    routing_.clear();
    if (const auto* state = engine_.service<InputState>()) routing_.insert(routing_.end(), state->touches.begin(), state->touches.end());
    routing_.insert(routing_.end(), injected_.begin(), injected_.end());
    injected_.clear();
    treeChanged_ = false;
    for (const Touch& touch : routing_) Route(touch);
    // Done once, after the loop, because Route holds pointers into entries_. The draws below then
    // already show what a click has changed.
    if (treeChanged_) Collect();
    CancelLostCaptures();
    PublishHeldButtons();
    FillDrawList();
}
