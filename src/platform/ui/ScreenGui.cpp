/*
 * Turns immediate-mode GUI calls into two outputs that grow side by side: quads and text runs for
 * the renderer, and Draw records to read back. OnGuiBegin has to run before a pass's draw calls,
 * since it empties both outputs and brings the finger table up to date from the input state's
 * touches. The draw calls then append to both outputs. DrawButton also reads the finger table to
 * choose its look, and uses up a lift when it reports a click.
 */
#include "platform/ui/ScreenGui.h"

#include "platform/input/Input.h"
#include "platform/os/OsServices.h"

ScreenGui::ScreenGui(Engine& engine) : engine_(engine) {
    engine.AddHook(*this);
    engine.SetService<ImmediateGui>(this);
}

ScreenGui::~ScreenGui() {
    engine_.RemoveHook(*this);
    // Clears the service only while it still points here, so an ImmediateGui set later stays in
    // place.
    if (engine_.service<ImmediateGui>() == this) engine_.SetService<ImmediateGui>(nullptr);
}

void ScreenGui::OnGuiBegin() {
    ImmediateGui::OnGuiBegin();
    drawList_.Clear();
    draws_.clear();
    // A lift lasts one pass. Freeing it before the new touches are read keeps a lift that no
    // button claimed from clicking something later.
    for (Finger& f : fingers_)
        if (f.lifted) f = {};
    const auto* state = engine_.service<InputState>();
    const auto* os = engine_.service<OsServices>();
    if (!state || !os) return;
    const float height = static_cast<float>(os->screenHeight());
    for (const Touch& touch : state->touches) {
        // Touches measure y from the bottom and the GUI from the top: on a 720-pixel screen, y 700
        // becomes 20.
        float x = touch.position.x, y = height - touch.position.y;
        Finger* finger = nullptr;
        for (Finger& f : fingers_)
            if (f.used && f.id == touch.finger) finger = &f;
        if (touch.phase == TouchPhase::Down) {
            // A second down for a known finger restarts its slot. When all ten slots are in use, a
            // new finger is ignored.
            if (!finger)
                for (Finger& f : fingers_)
                    if (!f.used) {
                        finger = &f;
                        break;
                    }
            if (finger) *finger = {true, touch.finger, x, y};
        } else if (finger && (touch.phase == TouchPhase::Up || touch.phase == TouchPhase::Cancel)) {
            // An Up keeps the slot for this pass so that DrawButton can see where the finger
            // lifted; a Cancel frees it at once and so clicks nothing.
            finger->lifted = touch.phase == TouchPhase::Up;
            finger->upX = x, finger->upY = y;
            if (!finger->lifted) *finger = {};
        }
    }
}

std::vector<ScreenGui::Draw> ScreenGui::DrawsOf(Kind kind) const {
    std::vector<Draw> found;
    for (const Draw& d : draws_)
        if (d.kind == kind) found.push_back(d);
    return found;
}

float ScreenGui::FontSize(const GuiStyle* style) const {
    float size = style && style->fontSize > 0 ? style->fontSize : GuiStyle::kDefaultFontSize;
    // The size follows the vertical scale alone: 20 at a scaleY of 1.5 gives 30 pixels.
    return size * matrix().scaleY;
}

void ScreenGui::Panel(const Rect& screen, std::string_view text, const GuiStyle* style, bool active) {
    // An active panel without an active picture falls back to the normal one, though its text
    // still takes the active colour. A style with no picture at all draws no panel; the default
    // colours are for a null style.
    const GuiStyleState* state = style ? (active && style->active.background ? &style->active : &style->normal) : nullptr;
    if (state && state->background) {
        UiDraw d;
        d.rect = screen;
        d.texture = state->background.get();
        drawList_.Quad(d);
    } else if (!style) {
        drawList_.Fill(screen, active ? kDefaultActiveBox : kDefaultBox);
    }
    Color textColor = style ? (active ? style->active.textColor : style->normal.textColor) : Color::White();
    drawList_.Text(screen, text, FontSize(style), textColor, style ? style->alignment : TextAlign::Centre);
}

void ScreenGui::DrawBox(const Rect& screen, std::string_view text, const GuiStyle* style) {
    draws_.push_back({Kind::Box, screen, std::string(text), nullptr, style, {}});
    Panel(screen, text, style, false);
}

void ScreenGui::DrawTextureAt(const Rect& screen, const Texture& texture) {
    draws_.push_back({Kind::Texture, screen, {}, &texture, nullptr, {}});
    UiDraw d;
    d.rect = screen;
    d.texture = &texture;
    drawList_.Quad(d);
}

bool ScreenGui::DrawButton(const Rect& screen, std::string_view text, const GuiStyle* style) {
    draws_.push_back({Kind::Button, screen, std::string(text), nullptr, style, {}});
    bool active = false, clicked = false;
    for (Finger& f : fingers_) {
        // No button identity is kept between passes: the down point is tested against the
        // rectangle given now, so a button that has moved is judged by its new place.
        if (!f.used || !screen.Contains(f.downX, f.downY)) continue;
        if (!f.lifted) active = true;
        else if (screen.Contains(f.upX, f.upY)) {
            clicked = true;
            f = {};  // one lift clicks one button
        }
    }
    Panel(screen, text, style, active);
    return clicked;
}

void ScreenGui::DrawLabel(const Rect& screen, std::string_view text, const GuiStyle* style) {
    draws_.push_back({Kind::Label, screen, std::string(text), nullptr, style, {}});
    drawList_.Text(screen, text, FontSize(style), style ? style->normal.textColor : Color::White(),
                style ? style->alignment : TextAlign::Left);
}

void ScreenGui::DrawGradient(const Rect& screen, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
    draws_.push_back({Kind::Gradient, screen, {}, nullptr, nullptr, topLeft});
    drawList_.Gradient(screen, topLeft, topRight, bottomRight, bottomLeft);
}

void ScreenGui::DrawFill(const Rect& screen, Color color) {
    draws_.push_back({Kind::Fill, screen, {}, nullptr, nullptr, color});
    drawList_.Fill(screen, color);
}
