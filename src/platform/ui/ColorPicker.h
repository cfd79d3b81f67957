// The colour picker widget of the immediate-mode GUI: a swatch of the current colour that opens,
// when tapped, a hue/saturation/value field (a smoothly shaded saturation-value square beside a
// shaded hue strip, each with a marker at the current colour) with a preview swatch. Laid out in the 1280 x 800 reference size and scaled to the screen.
//
// It talks to its receiver, a scene object, by message name: on its first frame it sends the
// get-colour message with itself, so the receiver can hand it the colour to start from
// (NotifyColor); while open it sends the set-colour message with its current colour in every GUI
// pass. Components of the receiver that derive from ColorPickerReceiver answer the messages they
// know; a message that none answers is ignored.
//
//   {"type": "ColorPicker", "receiver": "Garage/Van/Body", "setColorMessage": "OnSetColor",
//    "area": [900, 120, 340, 420]}
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Rect.h"

template <class T>
class TypeBuilder;
class ColorPicker;

class ColorPickerReceiver {
public:
    virtual ~ColorPickerReceiver() = default;
    // Answers `message` if it knows it; returns whether it did.
    virtual bool ReceiveColorMessage(std::string_view message, ColorPicker& picker, Color color) = 0;
};

class ColorPicker : public Component {
public:
    static constexpr float kSwatchHeight = 60;   // the tappable swatch at the top of the area
    static constexpr float kHueStripWidth = 44;
    static constexpr float kGap = 10;
    static constexpr int kHueBands = 6;     // shaded bands of the hue strip, one between two pure hues
    static constexpr int kFieldTiles = 8;   // shaded tiles per side of the saturation-value square

    Ref<SceneObject> receiver;
    std::string getColorMessage = "OnGetColor";
    std::string setColorMessage = "OnSetColor";
    Rect area{900, 120, 340, 420};  // reference units; the field shows below the swatch when open

    static void Describe(TypeBuilder<ColorPicker>& type);

    void OnFirstFrame() override;
    void OnGuiPass() override;

    // Makes `color` the current and the selected colour.
    void NotifyColor(Color color);
    Color color() const { return current_; }
    Color selectedColor() const { return selected_; }
    bool open() const { return open_; }

    // Where the parts are, in reference units.
    Rect SwatchRect() const { return {area.x, area.y, area.width, kSwatchHeight}; }
    Rect FieldRect() const;
    Rect HueRect() const;

private:
    void Send(std::string_view message);
    void HandleTouches(float scaleX, float scaleY, int screenHeight);
    void Draw(class ImmediateGui& gui) const;

    float hue_ = 0, saturation_ = 0, value_ = 1, alpha_ = 1;
    Color current_ = Color::White();
    Color selected_ = Color::White();
    bool open_ = false;
};
