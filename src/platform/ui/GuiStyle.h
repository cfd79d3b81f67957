// How the immediate-mode GUI draws a box, a button or a label: a background picture and a text
// colour per state (normal; active while a finger presses the button), a font size in layout
// units (scaled by the GUI matrix; 0: the default) and the text's alignment. Scene data writes
// styles and rectangles as:
//
//   "lockStyle": {"normal": {"background": "textures/lock.png", "textColor": [1, 1, 1, 1]},
//                 "active": {"background": "textures/lock_down.png"}, "fontSize": 28, "alignment": "centre"},
//   "lockRect": [540, 300, 200, 200]            // x, y, width, height in layout units
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"
#include "platform/ui/UiDrawList.h"

struct LoadContext;

struct GuiStyleState {
    std::shared_ptr<Texture> background;
    Color textColor = Color::White();
};

struct GuiStyle {
    static constexpr float kDefaultFontSize = 24;

    GuiStyleState normal, active;
    float fontSize = 0;
    TextAlign alignment = TextAlign::Centre;
};

void ReadValue(const nlohmann::json& j, GuiStyle& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, Rect& out, LoadContext& ctx);
