// A light. The directional kind is the sun: its forward direction is where the light goes. A point
// light (a street lamp, a window at night) lights what stands within `range` metres of it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class Light : public Component {
public:
    enum class Kind { Directional, Point };

    float intensity = 1;
    Color color = Color::White();
    std::string lightType = "directional";  // "directional" or "point"
    float range = 10;                  // metres, point lights only

    static void Describe(TypeBuilder<Light>& type);

    Kind kind() const { return kind_; }
    // Reads `lightType`; an unknown one is logged and taken as directional.
    void OnCreate() override;

private:
    Kind kind_ = Kind::Directional;
};
