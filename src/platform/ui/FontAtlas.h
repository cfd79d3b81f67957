// Text from a TrueType font (stb_truetype): the printable ASCII and Latin-1 characters baked
// once into one alpha picture, and laid out as quads from it. Measuring and laying out text
// needs no window; the GL backend uploads the picture as a texture. Laying out allocates nothing.
//
//   FontAtlas font = FontAtlas::Load(files.Read("fonts/DejaVuSans-Bold.ttf"));
//   font.Layout("SPEED 42", 32, x, baselineY, [](const FontAtlas::Glyph& g) { ... });
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/DataFiles.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiDrawList.h"

class FontAtlas {
public:
    static constexpr int kBakedLineHeight = 56;  // pixels the characters are baked at
    static constexpr int kAtlasSize = 1024;
    static constexpr int kFirstChar = 32, kCharCount = 224;  // ' ' .. U+00FF

    struct Glyph {
        Rect quad;               // screen pixels
        float u0, v0, u1, v1;   // in the atlas, 0..1
    };

    // Throws std::runtime_error naming the file when it is not a TrueType font.
    static FontAtlas Load(const DataFile& file);

    int width() const { return kAtlasSize; }
    int height() const { return kAtlasSize; }
    // The baked picture, one byte a texel; empty once taken.
    const std::vector<uint8_t>& alpha() const { return alpha_; }
    // Hands the picture over (to be uploaded as a texture): laying out needs only the metrics, so
    // the atlas need not keep its megabyte.
    std::vector<uint8_t> TakeAlpha() { return std::move(alpha_); }

    // Width in pixels of `text` drawn with lines `lineHeight` pixels high.
    float Measure(std::string_view text, float lineHeight) const;
    // Calls `glyph` for every visible character of `text` in `rect`, aligned horizontally and
    // centred vertically, lines `lineHeight` pixels high. Text is UTF-8; characters beyond the
    // atlas show as '?'.
    template <class F>
    void Layout(std::string_view text, float lineHeight, const Rect& rect, TextAlign align, F&& glyph) const;

private:
    struct Baked {
        float x0, y0, x1, y1;           // atlas pixels (oversampled)
        float xoff, yoff, xoff2, yoff2;  // the quad from the pen position, baked pixels
        float advance;
    };
    static int NextChar(std::string_view text, size_t& i);
    const Baked& Of(int c) const;

    std::vector<uint8_t> alpha_;
    std::vector<Baked> chars_;
    float ascent_ = 0, descent_ = 0;  // baked pixels
};

template <class F>
void FontAtlas::Layout(std::string_view text, float lineHeight, const Rect& rect, TextAlign align, F&& glyph) const {
    float scale = lineHeight / kBakedLineHeight;
    float width = Measure(text, lineHeight);
    float x = rect.x;
    if (align == TextAlign::Centre) x += (rect.width - width) / 2;
    else if (align == TextAlign::Right) x += rect.width - width;
    float baseline = rect.y + (rect.height - (ascent_ - descent_) * scale) / 2 + ascent_ * scale;
    for (size_t i = 0; i < text.size();) {
        const Baked& b = Of(NextChar(text, i));
        if (b.x1 > b.x0) {
            Glyph g;
            g.quad = {x + b.xoff * scale, baseline + b.yoff * scale, (b.xoff2 - b.xoff) * scale, (b.yoff2 - b.yoff) * scale};
            g.u0 = b.x0 / kAtlasSize, g.v0 = b.y0 / kAtlasSize, g.u1 = b.x1 / kAtlasSize, g.v1 = b.y1 / kAtlasSize;
            glyph(g);
        }
        x += b.advance * scale;
    }
}
