// The root of a retained UI tree: its elements are laid out in reference units (1280 x 800)
// scaled uniformly to the screen, inside the screen's safe area (clear of a notch and rounded
// corners) unless `safeArea` is off. Canvases draw in order of `order`, lower first, then in the
// order they were enabled; inside a canvas, in tree order. A canvas under another canvas is a
// root of its own. A press on one of its buttons plays `clickSound`. A `banner` canvas is an ad
// of the game's own: it keeps to the whole safe area, and the other canvases keep clear of its
// rectangle (its object's Placement) as of a shown ads SDK banner (see UiSystem).
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class Canvas : public Component {
public:
    int order = 0;
    bool safeArea = true;
    bool banner = false;
    std::shared_ptr<AudioClip> clickSound;

    static void Describe(TypeBuilder<Canvas>& type);

    void OnEnabled() override;
    void OnDisabled() override;
};
