// The immediate-mode GUI, an engine service: components draw boxes, textures, buttons and labels
// from their OnGuiPass, in layout coordinates that the GUI matrix maps to screen pixels (origin at the
// top-left corner, y downward). The matrix is the identity at the start of every GUI pass and
// carries over from one component's OnGuiPass to the next, so each component that draws sets the
// matrix it needs first (the identity for screen pixels).
//
//   if (auto* gui = engine().service<ImmediateGui>()) {
//       gui->SetMatrix(GuiMatrix::ReferenceToScreen(screenWidth, screenHeight));
//       if (gui->Button({100, 100, 200, 80}, "Level 2")) StartLevel(2);
//   }
//
// Boxes, buttons and labels take an optional style (GuiStyle.h: background picture, text colour
// per state, font size, alignment); without one they draw in the default look.
// The backend (ScreenGui, in a window and headless alike) draws at the screen rectangles it is given.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/GuiMatrix.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"

class ImmediateGui : public FrameHook {
public:
    const GuiMatrix& matrix() const { return matrix_; }
    void SetMatrix(const GuiMatrix& matrix) { matrix_ = matrix; }

    void Box(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr) {
        DrawBox(matrix_.Apply(rect), text, style);
    }
    // The texture stretched over the rectangle; nothing without a texture.
    void DrawTexture(const Rect& rect, const Texture* texture) {
        if (texture) DrawTextureAt(matrix_.Apply(rect), *texture);
    }
    // True in the pass in which the player clicked the button.
    bool Button(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr) {
        return DrawButton(matrix_.Apply(rect), text, style);
    }
    void Label(const Rect& rect, std::string_view text, const GuiStyle* style = nullptr) {
        DrawLabel(matrix_.Apply(rect), text, style);
    }
    // A rectangle filled with one colour (colour fields, swatches).
    void Fill(const Rect& rect, Color color) { DrawFill(matrix_.Apply(rect), color); }
    // A rectangle shaded smoothly between the colours at its four corners.
    void Gradient(const Rect& rect, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
        DrawGradient(matrix_.Apply(rect), topLeft, topRight, bottomRight, bottomLeft);
    }

    void OnGuiBegin() override { matrix_ = GuiMatrix{}; }

protected:
    virtual void DrawBox(const Rect& screen, std::string_view text, const GuiStyle* style) = 0;
    virtual void DrawTextureAt(const Rect& screen, const Texture& texture) = 0;
    virtual bool DrawButton(const Rect& screen, std::string_view text, const GuiStyle* style) = 0;
    virtual void DrawLabel(const Rect& screen, std::string_view text, const GuiStyle* style) = 0;
    virtual void DrawFill(const Rect& screen, Color color) = 0;
    virtual void DrawGradient(const Rect& screen, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) = 0;

private:
    GuiMatrix matrix_;
};
