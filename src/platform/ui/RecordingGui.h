// The immediate-mode GUI of tests and headless runs: draws nothing and records what the last GUI
// pass drew, where, in screen pixels. A click given with ClickAt lands in the next pass, on the
// first button drawn over that point.
//
//   RecordingGui gui(engine);                  // the engine's ImmediateGui while it lives
//   gui.ClickAt(150, 120);
//   engine.RunFrame(1 / 60.0f);
//   for (const auto& d : gui.draws()) ...      // {kind, rect, text, texture}
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImmediateGui.h"

class RecordingGui final : public ImmediateGui {
public:
    enum class Kind { Box, Texture, Button, Label, Fill };
    struct Draw {
        Kind kind;
        Rect rect;  // screen pixels
        std::string text;
        const Texture* texture = nullptr;
        const GuiStyle* style = nullptr;
        Color color;  // of a fill
    };

    explicit RecordingGui(Engine& engine);
    ~RecordingGui() override;
    RecordingGui(const RecordingGui&) = delete;
    RecordingGui& operator=(const RecordingGui&) = delete;

    void ClickAt(float x, float y) { nextClick_ = Point{x, y}; }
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

private:
    struct Point {
        float x, y;
    };
    Engine& engine_;
    std::vector<Draw> draws_;  // cleared, not freed, every pass
    std::optional<Point> nextClick_, click_;
};
