// What the two cross-promotion components share: the rotation period and order, showing a
// picture in an image element, and opening a promoted game's store details page.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Texture.h"

class CrossPromotion {
public:
    static constexpr double kSecondsPerEntry = 3.0;  // real time

    // The entry after `index` of `count`, wrapping from the last to the first.
    static int Next(int index, size_t count) { return static_cast<size_t>(index + 1) < count ? index + 1 : 0; }
    // False, with a warning naming `owner`, for an empty list: nothing to show or open.
    static bool HasEntries(size_t count, const Component& owner);
    // Puts `picture` into `image`; an unset or destroyed image element is skipped.
    static void Show(const Ref<Image>& image, const std::shared_ptr<Texture>& picture);
    // The store details page of `packageId`, through the OS services.
    static void OpenStorePage(const std::string& packageId);
};
