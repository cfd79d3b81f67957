// Walks a character with a character controller from the "Horizontal" and "Vertical" axes,
// relative to its facing, with gravity and a jump on "Jump".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

template <class T>
class TypeBuilder;

class CharacterMovement : public Component {
public:
    float speed = 6;
    float jumpSpeed = 8;
    float gravity = 20;
    Vec3 moveDirection;

    static void Describe(TypeBuilder<CharacterMovement>& type);

    void OnFrame() override;
};
