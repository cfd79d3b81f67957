// A retained UI text label: `fontSize` is the height of a line in reference units; the text is
// aligned left, centred or right in the element's rectangle and centred vertically.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;
struct LoadContext;

// Scene data names alignments "left", "centre" (or "center") and "right".
void ReadValue(const nlohmann::json& j, TextAlign& out, LoadContext& ctx);

class Text : public UiElement {
public:
    std::string text;
    float fontSize = 32;
    Color color = Color::White();
    TextAlign align = TextAlign::Centre;

    static void Describe(TypeBuilder<Text>& type);

    void AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const override;
};
