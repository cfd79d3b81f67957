/*
 * Adds a text run to the draw list, copying its characters into a buffer that the runs share.
 */
#include "platform/ui/UiDrawList.h"

void UiDrawList::Text(const Rect& rect, std::string_view text, float fontSize, Color color, TextAlign align) {
    if (text.empty()) return;
    UiDraw d;
    d.kind = UiDraw::Kind::Text;
    d.rect = rect;
    d.color = color;
    // Taken before the append, and as an offset because text_ may move when it grows.
    d.textStart = static_cast<unsigned>(text_.size());
    d.textLength = static_cast<unsigned>(text.size());
    d.fontSize = fontSize;
    d.align = align;
    text_.append(text);
    draws_.push_back(d);
}
