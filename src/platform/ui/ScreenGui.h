// The game's immediate-mode GUI, in a window and headless alike: what each pass draws goes into a
// draw list the renderer draws over the retained UI, and into a record of what was drawn where
// (kind, screen rectangle, text, texture, style, colour) that tests and headless runs read. Boxes
// and buttons show their style's background picture (the default look: a dark, half-clear panel)
// with the text centred; labels show text only. A button shows its active state while a finger
// that went down on it stays down, and reports a click in the pass in which that finger lifts
// over it. Fingers come from the input state, so a scripted tap presses a button as a finger does.
//
//   ScreenGui gui(engine);                  // the engine's ImmediateGui while it lives
//   renderer.Draw(gui.drawList());          // at the end of the GUI pass
//   for (const auto& d : gui.DrawsOf(ScreenGui::Kind::Button)) ...
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/ImmediateGui.h"
#include "platform/ui/UiDrawList.h"

class ScreenGui final : public ImmediateGui {
public:
    static constexpr Color kDefaultBox{0.08f, 0.1f, 0.14f, 0.72f};
    static constexpr Color kDefaultActiveBox{0.25f, 0.3f, 0.4f, 0.85f};

    explicit ScreenGui(Engine& engine);
    ~ScreenGui() override;
    ScreenGui(const ScreenGui&) = delete;
    ScreenGui& operator=(const ScreenGui&) = delete;

    enum class Kind { Box, Texture, Button, Label, Fill, Gradient };
    struct Draw {
        Kind kind;
        Rect rect;  // screen pixels
        std::string text;
        const Texture* texture = nullptr;
        const GuiStyle* style = nullptr;
        Color color;  // of a fill; a gradient's top-left corner
    };

    const UiDrawList& drawList() const { return drawList_; }
    // What the last pass drew, in drawing order; cleared, not freed, every pass.
    const std::vector<Draw>& draws() const { return draws_; }
    // The draws of one kind, in drawing order.
    std::vector<Draw> DrawsOf(Kind kind) const;

    void OnGuiBegin() override;

protected:
    void DrawBox(const Rect& screen, std::string_view text, const GuiStyle* style) override;
    void DrawTextureAt(const Rect& screen, const Texture& texture) override;
    bool DrawButton(const Rect& screen, std::string_view text, const GuiStyle* style) override;
    void DrawLabel(const Rect& screen, std::string_view text, const GuiStyle* style) override;
    void DrawFill(const Rect& screen, Color color) override;
    void DrawGradient(const Rect& screen, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) override;

private:
    static constexpr int kMaxFingers = 10;
    struct Finger {
        bool used = false;
        int id = 0;
        float downX = 0, downY = 0;    // where it went down, screen pixels from the top-left
        bool lifted = false;           // lifted this pass, at (upX, upY)
        float upX = 0, upY = 0;
    };
    void Panel(const Rect& screen, std::string_view text, const GuiStyle* style, bool active);
    float FontSize(const GuiStyle* style) const;

    Engine& engine_;
    std::array<Finger, kMaxFingers> fingers_{};
    UiDrawList drawList_;
    std::vector<Draw> draws_;
};
