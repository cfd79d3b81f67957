/*
 * Computes where a UI element sits inside its parent and reads anchor names from scene data. Each
 * anchor becomes a pair of fractions, and Place applies the same pair to the parent's size and to
 * the element's own size, which makes the matching points meet without a formula per anchor.
 */
#include "platform/ui/Placement.h"

#include <array>
#include <string_view>

#include "platform/data/ComponentRegistry.h"

namespace {
struct AnchorName {
    std::string_view name;
    Anchor anchor;
};
// Both spellings of centre give the same anchor, hence eleven names for ten anchors. The array
// size has to change along with the entries.
constexpr std::array<AnchorName, 11> kAnchorNames{{{"topLeft", Anchor::TopLeft},
                                                   {"top", Anchor::Top},
                                                   {"topRight", Anchor::TopRight},
                                                   {"left", Anchor::Left},
                                                   {"centre", Anchor::Centre},
                                                   {"center", Anchor::Centre},
                                                   {"right", Anchor::Right},
                                                   {"bottomLeft", Anchor::BottomLeft},
                                                   {"bottom", Anchor::Bottom},
                                                   {"bottomRight", Anchor::BottomRight},
                                                   {"fill", Anchor::Fill}}};

// The anchor's point as fractions of the parent's width and height.
struct Fraction {
    float x, y;
};
// The top-left corner is 0, 0 and y grows downward, so the bottom anchors have y = 1. Fill shares
// the centre's case to complete the switch, as Place returns before asking for it.
constexpr Fraction FractionOf(Anchor anchor) {
    switch (anchor) {
    case Anchor::TopLeft: return {0, 0};
    case Anchor::Top: return {0.5f, 0};
    case Anchor::TopRight: return {1, 0};
    case Anchor::Left: return {0, 0.5f};
    case Anchor::Centre:
    case Anchor::Fill: return {0.5f, 0.5f};
    case Anchor::Right: return {1, 0.5f};
    case Anchor::BottomLeft: return {0, 1};
    case Anchor::Bottom: return {0.5f, 1};
    case Anchor::BottomRight: return {1, 1};
    }
    // Reached only by a value outside the enum, which is treated as the centre.
    return {0.5f, 0.5f};
}
}  // namespace

void ReadValue(const nlohmann::json& j, Anchor& out, LoadContext& ctx) {
    // get_ref throws nlohmann's own type error on a value that is not a string, so the type is
    // tested first and such a value reaches the Fail below.
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        for (const AnchorName& entry : kAnchorNames)
            if (entry.name == text) {
                out = entry.anchor;
                return;
            }
    }
    ctx.Fail("expected an anchor: topLeft, top, topRight, left, centre, right, bottomLeft, bottom, bottomRight or fill");
}

void Placement::Describe(TypeBuilder<Placement>& type) {
    type.Field("anchor", &Placement::anchor)
        .Field("x", &Placement::x)
        .Field("y", &Placement::y)
        .Field("width", &Placement::width)
        .Field("height", &Placement::height);
}

Rect Placement::Place(const Rect& parent, float scale) const {
    if (anchor == Anchor::Fill) return parent;
    Fraction f = FractionOf(anchor);
    float w = width * scale, h = height * scale;
    // With a 1280 x 800 parent at 0, 0, scale 1, bottomRight, offset -40, -40 and size 160 x 160,
    // x is 1280 - 40 - 160 = 1080 and y is 800 - 40 - 160 = 600. The right edge lands at 1240, 40
    // short of the parent's.
    return {parent.x + f.x * parent.width + x * scale - f.x * w, parent.y + f.y * parent.height + y * scale - f.y * h,
            w, h};
}
