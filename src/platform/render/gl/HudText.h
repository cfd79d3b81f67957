// Text of the heads-up display, built from quads by stb_easy_font (no textures). Layout fills a
// buffer the renderer uploads as is; nothing is allocated after construction.
//
//   hud.Layout("SPEED 42  GEAR 3");
//   upload hud.vertices(), hud.quadCount() * 4 vertices of kBytesPerVertex bytes: x, y, z floats, RGBA
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

class HudText {
public:
    static constexpr int kMaxQuads = 512;
    static constexpr int kBytesPerVertex = 16;
    static constexpr size_t kMaxChars = 127;
    static constexpr int kLineHeight = 7;  // font units of a capital letter

    // From (0, 0), x to the right and y downward, in font units; longer text is cut.
    void Layout(std::string_view text);
    int quadCount() const { return quads_; }
    const void* vertices() const { return vertices_.data(); }
    std::string_view text() const { return {text_.data()}; }

    // The van's readout: the speed reading rounded, and the gear ("R" in reverse, "N" before the
    // van's first physics step has put it in gear).
    static void FormatVehicleReadout(float speed, int gear, char (&out)[48]);

private:
    std::array<char, kMaxChars + 1> text_{};
    std::array<unsigned char, kMaxQuads * 4 * kBytesPerVertex> vertices_{};
    int quads_ = 0;
};
