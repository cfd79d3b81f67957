// Size of a banner view in density-independent pixels, with the two predefined sizes the game uses.
#pragma once

struct BannerSize {
    int width = 0;
    int height = 0;

    static constexpr BannerSize Banner() { return {320, 50}; }
    static constexpr BannerSize MediumRectangle() { return {300, 250}; }
    constexpr bool operator==(const BannerSize&) const = default;
};
