/*
 * Ties each retained UI component class to the name it is registered under.
 */
#include "platform/ui/UiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Minimap.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

void RegisterUiComponents(ComponentRegistry& registry) {
    // The name is a string separate from the class, so renaming a class leaves its registered name
    // unchanged until the string is edited too.
    registry.Register<Canvas>("Canvas");
    registry.Register<Placement>("Placement");
    registry.Register<Button>("Button");
    registry.Register<HoldButton>("HoldButton");
    registry.Register<Image>("Image");
    registry.Register<Minimap>("Minimap");
    registry.Register<Slider>("Slider");
    registry.Register<Text>("Text");
}
