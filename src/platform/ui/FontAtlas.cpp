#include "platform/ui/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <stdexcept>

FontAtlas FontAtlas::Load(const DataFile& file) {
    const auto* ttf = reinterpret_cast<const unsigned char*>(file.bytes.data());
    const std::string& name = file.path;
    stbtt_fontinfo info;
    // The offset lookup is given no buffer length, so a file under 12 bytes skips it and takes the
    // -1 path to the throw.
    int offset = file.bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(ttf, 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf, offset)) throw std::runtime_error("'" + name + "' is not a TrueType font");

    FontAtlas atlas;
    atlas.alpha_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    std::vector<stbtt_packedchar> packed(kCharCount);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas.alpha_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr))
        throw std::runtime_error("'" + name + "': no room to bake the font");
    stbtt_PackSetOversampling(&pack, 2, 1);  // smoother edges across, where small text needs them
    int ok = stbtt_PackFontRange(&pack, ttf, 0, static_cast<float>(kBakedLineHeight), kFirstChar, kCharCount,
                                 packed.data());
    // Ends packing before the result is checked, so the packer's working memory is freed on
    // failure too.
    stbtt_PackEnd(&pack);
    if (!ok) throw std::runtime_error("'" + name + "': the characters do not fit the atlas");

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(kBakedLineHeight));
    atlas.ascent_ = static_cast<float>(ascent) * scale;
    atlas.descent_ = static_cast<float>(descent) * scale;
    // Box corners are in texels, doubled across by the oversampling, while offsets and advance
    // stay in baked pixels: a 20 pixel wide character spans about 40 texels.
    atlas.chars_.reserve(kCharCount);
    for (const stbtt_packedchar& c : packed)
        atlas.chars_.push_back({static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1),
                                static_cast<float>(c.y1), c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
    return atlas;
}

// Moves `i` past the whole character, so `i` must be inside the text on entry. For the bytes C3
// A9, 3 << 6 | 0x29 gives 233, which Of finds at index 201.
int FontAtlas::NextChar(std::string_view text, size_t& i) {
    auto byte = static_cast<unsigned char>(text[i++]);
    if (byte < 0x80) return byte;
    // Two-byte UTF-8 covers Latin-1; anything longer, or broken, shows as '?'.
    if ((byte & 0xE0) == 0xC0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        return ((byte & 0x1F) << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    return '?';
}

const FontAtlas::Baked& FontAtlas::Of(int c) const {
    if (c < kFirstChar || c >= kFirstChar + kCharCount) c = '?';
    return chars_[static_cast<size_t>(c - kFirstChar)];
}

float FontAtlas::Measure(std::string_view text, float lineHeight) const {
    float width = 0;
    for (size_t i = 0; i < text.size();) width += Of(NextChar(text, i)).advance;
    // Advances are in baked pixels: a sum of 112 at line height 28 gives 112 * 28 / 56 = 56.
    return width * lineHeight / kBakedLineHeight;
}
