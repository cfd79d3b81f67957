// A retained UI image: a picture (or plain colour without one) tinted by `color`, filled in part
// by `fillAmount` (0..1, clamped when drawn) from the left, from the bottom, or clockwise (or
// counter-clockwise) from twelve o'clock. On a button's object it shows the button's pressed and
// disabled looks. It stops touches reaching what lies under it unless `blocksTouches` is off.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Texture.h"
#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;
struct LoadContext;

// Scene data names fill methods "horizontal", "vertical" and "radial".
void ReadValue(const nlohmann::json& j, FillMethod& out, LoadContext& ctx);

class Image : public UiElement {
public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::White();
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillClockwise = true;
    bool round = false;  // drawn as the ellipse inside its rectangle
    bool blocksTouches = true;

    static constexpr float kPressedShade = 0.7f;
    static constexpr float kDisabledShade = 0.55f;
    static constexpr float kDisabledAlpha = 0.6f;

    static void Describe(TypeBuilder<Image>& type);

    void AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const override;
    bool BlocksTouches() const override { return blocksTouches; }
};
