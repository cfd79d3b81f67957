// A pool of light on the ground: a soft, round (or, for a beam, stretched) patch added to whatever
// lies under it, the cheap form of lamp light at night. It lies in its object's XZ plane, centred on
// the object, `width` metres across (the object's X) and `length` long (its Z, forward), brightest
// in the middle and fading to nothing at the edge; it shows only while its object is active, so an
// object the clock switches on at night (a lamp's light) lights its pool at night alone.
//
// A street lamp keeps its pool on its night-light object, at the ground under the lamp's head:
//   { "name": "Light", "active": false, "components": [{ "type": "Light", ... }], "children": [
//       { "name": "Pool", "position": [0, -4.85, 0],
//         "components": [{ "type": "LightPool", "color": [1, 0.85, 0.6, 1], "intensity": 0.8, "width": 26, "length": 26 }] } ] }
// A vehicle's headlights: a child of the vehicle at road height, ahead of its bumper, stretched forward:
//   { "name": "HeadlightPool", "position": [0, 0.05, 8], "components": [{ "type": "LightPool", "width": 6, "length": 12 }] }
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class LightPool : public Component {
public:
    Color color = Color::White();
    float intensity = 1;
    float width = 10;   // metres across, along the object's X
    float length = 10;  // metres along the object's Z

    static void Describe(TypeBuilder<LightPool>& type);
};
