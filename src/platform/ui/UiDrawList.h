// What the UI puts on the screen in one frame, in drawing order: coloured, shaded or textured quads
// (optionally filled only in part, or turned about their centre), text runs and minimap views, in
// screen pixels
// with the origin at the top-left corner. The retained UI and the immediate-mode GUI both fill
// one; the GL backend draws it, tests read it. Cleared, never freed, every frame: filling it
// allocates nothing once it has grown to the frame's size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Texture.h"

enum class FillMethod { Horizontal, Vertical, Radial };
enum class TextAlign { Left, Centre, Right };

// A line a minimap draws over its town (a route): world points (X and Z), its colour and width.
// The minimap keeps it; `version` changes whenever it does, so the renderer takes it again only then.
struct MapLine {
    std::vector<Vec3> points;
    Color color = Color::White();
    float widthMetres = 4;
    unsigned version = 0;
};

struct UiDraw {
    enum class Kind { Quad, Text, Map };  // Map: the scene from above, drawn by the renderer
    Kind kind = Kind::Quad;
    Rect rect;
    Color color = Color::White();
    const Texture* texture = nullptr;  // quads: nullptr draws plain colour
    FillMethod fill = FillMethod::Horizontal;
    float fillAmount = 1;  // 0..1
    bool clockwise = true;  // radial fills
    float angle = 0;        // degrees clockwise about the centre
    bool round = false;     // quads: an ellipse inside the rectangle
    // Quads: a gradient, the colour at each corner (top-left, top-right, bottom-right, bottom-left)
    // instead of `color`, blended smoothly between them.
    bool gradient = false;
    Color corners[4];
    // Text runs: the characters, the height of a line in pixels and the alignment in `rect`.
    unsigned textStart = 0, textLength = 0;
    float fontSize = 0;
    TextAlign align = TextAlign::Left;
    // Maps: the world point at the centre and how many metres the rectangle's width shows.
    Vec3 mapCentre;
    float mapMetres = 0;
    const MapLine* mapLine = nullptr;  // the line on the map, if any
};

class UiDrawList {
public:
    void Clear() {
        draws_.clear();
        text_.clear();
    }
    void Quad(const UiDraw& quad) { draws_.push_back(quad); }
    void Fill(const Rect& rect, Color color, bool round = false) {
        UiDraw d;
        d.rect = rect;
        d.color = color;
        d.round = round;
        draws_.push_back(d);
    }
    void Gradient(const Rect& rect, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft) {
        UiDraw d;
        d.rect = rect;
        d.gradient = true;
        d.corners[0] = topLeft;
        d.corners[1] = topRight;
        d.corners[2] = bottomRight;
        d.corners[3] = bottomLeft;
        d.color = topLeft;
        draws_.push_back(d);
    }
    void Text(const Rect& rect, std::string_view text, float fontSize, Color color, TextAlign align);

    const std::vector<UiDraw>& draws() const { return draws_; }
    std::string_view TextOf(const UiDraw& draw) const { return std::string_view(text_).substr(draw.textStart, draw.textLength); }
    bool empty() const { return draws_.empty(); }

private:
    std::vector<UiDraw> draws_;
    std::string text_;
};
