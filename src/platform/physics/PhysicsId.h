// Generational ids for everything the physics world owns (bodies, colliders, wheels, characters).
// An id is a slot index plus the generation that slot had when the object was made, so an id kept
// after its object was removed names nothing: every query with it returns false or empty.
#pragma once

#include <compare>
#include <cstdint>

template <class Tag>
struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object: a default id is "none"

    constexpr bool IsNone() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr auto operator<=>(const PhysicsId&) const = default;
};

using BodyId = PhysicsId<struct BodyIdTag>;
using ColliderId = PhysicsId<struct ColliderIdTag>;
using WheelId = PhysicsId<struct WheelIdTag>;
using CharacterId = PhysicsId<struct CharacterIdTag>;
