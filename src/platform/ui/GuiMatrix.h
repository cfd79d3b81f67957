// The GUI matrix: how layout coordinates map to screen pixels. Layouts are drawn in the
// 1280 x 800 reference size under a pure scale to the screen, stretching rather than
// letter-boxing; the identity matrix draws in screen pixels.
//
//   gui.SetMatrix(GuiMatrix::ReferenceToScreen(os.screenWidth(), os.screenHeight()));
//   gui.Box({540, 300, 200, 200}, "Level 4");   // placed as on a 1280 x 800 screen
#pragma once

#include "platform/ui/Rect.h"

struct GuiMatrix {
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 800;

    float scaleX = 1, scaleY = 1;

    static constexpr GuiMatrix ReferenceToScreen(int screenWidth, int screenHeight) {
        return {static_cast<float>(screenWidth) / kReferenceWidth, static_cast<float>(screenHeight) / kReferenceHeight};
    }
    constexpr Rect Apply(const Rect& r) const { return {r.x * scaleX, r.y * scaleY, r.width * scaleX, r.height * scaleY}; }
    constexpr bool operator==(const GuiMatrix&) const = default;
};
