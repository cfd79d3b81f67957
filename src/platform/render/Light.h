// A directional light (the sun); its intensity is what the day-and-night clock changes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class Light : public Component {
public:
    float intensity = 1;
    Color color = Color::White();
    static void Describe(TypeBuilder<Light>& type);
};
