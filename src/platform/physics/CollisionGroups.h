// Broadphase groups and masks: who can touch whom. Internal to the physics layer.
// Triggers see only things that can enter them (bodies and characters), never the static world:
// a trigger lying on a ground mesh would otherwise be tested against it every step.
#pragma once

namespace CollisionGroup {
constexpr int kNone = 0;
constexpr int kStatic = 1;
constexpr int kDynamic = 2;
constexpr int kKinematic = 4;
constexpr int kTrigger = 8;
constexpr int kCharacter = 16;

constexpr int kStaticMask = kDynamic | kCharacter;
constexpr int kDynamicMask = kStatic | kDynamic | kKinematic | kTrigger | kCharacter;
constexpr int kKinematicMask = kDynamic | kTrigger | kCharacter;
constexpr int kTriggerMask = kDynamic | kKinematic | kCharacter;
constexpr int kCharacterMask = kStatic | kDynamic | kKinematic | kTrigger;

// Ray casts and character sweeps hit everything solid; wheel rays pass through characters.
constexpr int kSolid = kStatic | kDynamic | kKinematic | kCharacter;
constexpr int kWheelRay = kStatic | kDynamic | kKinematic;
}  // namespace CollisionGroup
