// A vehicle's lamps, on the van and on every traffic car: its headlights and tail lights come on
// at night and go off by day, following what the day-and-night clock already switches (the glow
// of `nightMaterial`, the material the sun lights at night: nothing here reads the clock); its
// brake lights are lit while its brakes are on and its reversing lights while it backs up. Each
// lamp is an object (`head`, `tail`, `brake`, `reverse`; any may be left out) that is shown
// while lit: small glowing lenses, and for the van a pool of light on the road ahead.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;
struct Material;

class VehicleLights : public Component {
public:
    std::shared_ptr<Material> nightMaterial;
    Ref<SceneObject> head, tail, brake, reverse;

    static void Describe(TypeBuilder<VehicleLights>& type);

    void OnFrame() override;

    bool headOn() const { return night_; }
    bool tailOn() const { return night_; }
    bool brakeOn() const { return braking_; }
    bool reverseOn() const { return reversing_; }

private:
    bool night_ = false, braking_ = false, reversing_ = false;
};
