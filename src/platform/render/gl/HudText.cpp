/*
 * Cuts a line to kMaxChars, keeps a terminated copy, and has stb_easy_font write its quads into
 * the fixed vertex buffer; it also formats the speed and gear line.
 */
#include "platform/render/gl/HudText.h"

#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

void HudText::Layout(std::string_view text) {
    size_t length = std::min(text.size(), kMaxChars);
    std::memcpy(text_.data(), text.data(), length);
    text_[length] = '\0';
    quads_ = stb_easy_font_print(0, 0, text_.data(), nullptr, vertices_.data(), static_cast<int>(vertices_.size()));
}

void HudText::FormatVehicleReadout(float speed, int gear, char (&out)[48]) {
    // The finite test comes first because lround has no defined result for NaN. 42.6 reads 43, and
    // -3 reads 0.
    long reading = std::isfinite(speed) ? std::lround(std::clamp(speed, 0.0f, 99999.0f)) : 0;
    if (gear > 0) std::snprintf(out, sizeof out, "SPEED %ld  GEAR %d", reading, gear);
    else std::snprintf(out, sizeof out, "SPEED %ld  GEAR %s", reading, gear < 0 ? "R" : "N");
}
