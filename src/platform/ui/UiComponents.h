// Registers the retained UI's component types (Canvas, Placement, Button, HoldButton, Image,
// Minimap, Slider, Text) with a component registry; registering them twice is harmless.
#pragma once

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);
