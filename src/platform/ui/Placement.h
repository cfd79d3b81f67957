// Where a retained UI element sits: a size and an offset in reference units (the 1280 x 800
// reference size), measured from an anchor point of the parent's rectangle (the canvas's
// safe area for a canvas's direct children). The element's own matching point sits there: a
// bottom-right element has its bottom-right corner at the offset from the parent's bottom-right
// corner. Reference units scale uniformly to the screen, so a square stays square on any screen
// shape. "fill" covers the parent's rectangle and ignores the offset and size. An object with
// no Placement fills its parent.
//
//   {"type": "Placement", "anchor": "bottomRight", "x": -40, "y": -40, "width": 160, "height": 160}
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Rect.h"

template <class T>
class TypeBuilder;
struct LoadContext;

enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight, Fill };

// Scene data names anchors: "topLeft", "top", "topRight", "left", "centre" (or "center"),
// "right", "bottomLeft", "bottom", "bottomRight", "fill".
void ReadValue(const nlohmann::json& j, Anchor& out, LoadContext& ctx);

class Placement : public Component {
public:
    Anchor anchor = Anchor::Centre;
    float x = 0, y = 0;  // reference units, y downward
    float width = 100, height = 100;

    static void Describe(TypeBuilder<Placement>& type);

    // The element's screen rectangle inside `parent` at `scale` pixels per reference unit.
    Rect Place(const Rect& parent, float scale) const;
};
