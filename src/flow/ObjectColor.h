// The painted part of the garage van, receiver of the colour picker: it takes the picked colour at
// once and keeps it as the chosen van colour, which the next driving scene's van is painted with
// (ApplyColor). The colour lasts until the app is closed.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ColorPicker.h"

class ObjectColor : public Component, public ColorPickerReceiver {
public:
    // The chosen van colour; all zero at process start.
    static inline Color col{};
    // Whether a colour was chosen in this run: until then the driving van keeps its own colour
    // (the all-zero colour would paint it black).
    static inline bool chosen = false;

    // The picker's set-colour message: the shared material with its main colour replaced.
    void OnSetColor(Color color);
    // The picker's get-colour message: hands it the colour shown now.
    void OnGetColor(ColorPicker& picker);

    bool ReceiveColorMessage(std::string_view message, ColorPicker& picker, Color color) override;
};
