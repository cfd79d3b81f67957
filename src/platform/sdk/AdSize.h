// Size of a banner view in density-independent pixels, with the two predefined sizes the game uses.
#pragma once

struct AdSize {
    int width = 0;
    int height = 0;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    constexpr bool operator==(const AdSize&) const = default;
};
