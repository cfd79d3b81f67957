// The legacy level menu, drawn entirely in the immediate-mode GUI pass: a background box, the
// buttons of levels 1 to 12, and a lock box in place of each locked level's button. A button
// stores its level and switches directly to "scene2". Laid out in a reference size (1280 x 800)
// stretched to the screen.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/ui/GuiStyle.h"
#include "platform/ui/Rect.h"

template <class T>
class TypeBuilder;

class LevelScript : public Component {
public:
    static constexpr int kLevels = 12;

    float native_width = 1280, native_height = 800;
    float wX = 1, hY = 1;  // the scale of the last pass
    GuiStyle BackgroundText;
    Rect BackgroundR;
    std::array<GuiStyle, kLevels> buttonT{};  // button1T ... button12T
    std::array<Rect, kLevels> buttonR{};      // button1R ... button12R
    GuiStyle lock1;                           // every lock box
    std::array<Rect, kLevels> lockR{};        // lockR2 ... lockR12 at entries 1..11; entry 0 unused

    static void Describe(TypeBuilder<LevelScript>& type);

    void OnFirstFrame() override;
    void OnGuiPass() override;

private:
    void StartLevel(int level);
    bool warnedSize_ = false;
};
