// A rectangle of the immediate-mode GUI: origin at the top-left corner, y growing downward.
#pragma once

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};
