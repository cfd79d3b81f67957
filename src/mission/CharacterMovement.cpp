/*
 * Moves a character controller by a velocity kept in moveDirection from frame to frame.
 */
#include "mission/CharacterMovement.h"

#include "mission/Markers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

void CharacterMovement::Describe(TypeBuilder<CharacterMovement>& type) {
    type.Field("speed", &CharacterMovement::speed)
        .Field("jumpSpeed", &CharacterMovement::jumpSpeed)
        .Field("gravity", &CharacterMovement::gravity);
}

void CharacterMovement::OnFrame() {
    auto* controller = FindComponent<CharacterController>();
    if (!controller) return;
    // Input counts only on the ground; in the air the last velocity stands and only gravity alters
    // it.
    if (controller->isGrounded()) {
        moveDirection = transform().LocalToWorldDirection({Input::Axis("Horizontal"), 0, Input::Axis("Vertical")}) * speed;
        if (Input::Held("Jump")) moveDirection.y = jumpSpeed;
    }
    // Gravity changes velocity and Move takes a distance, so deltaTime enters twice: at gravity
    // 20, a 0.02 s frame lowers y by 0.4.
    moveDirection.y -= gravity * Time::deltaTime();
    controller->Move(moveDirection * Time::deltaTime());
}

void animplayer::Describe(TypeBuilder<animplayer>& type) { type.Field("objs", &animplayer::objs); }
