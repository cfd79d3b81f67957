#include "mission/CharacterMovement.h"

#include "mission/Markers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

void CharacterMovement::Describe(TypeBuilder<CharacterMovement>& type) {
    type.Field("speed", &CharacterMovement::speed)
        .Field("jumpSpeed", &CharacterMovement::jumpSpeed)
        .Field("gravity", &CharacterMovement::gravity);
}

void CharacterMovement::Update() {
    auto* controller = GetComponent<CharacterController>();
    if (!controller) return;
    if (controller->isGrounded()) {
        moveDirection = transform().TransformDirection({Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")}) * speed;
        if (Input::GetButton("Jump")) moveDirection.y = jumpSpeed;
    }
    moveDirection.y -= gravity * Time::deltaTime();
    controller->Move(moveDirection * Time::deltaTime());
}

void animplayer::Describe(TypeBuilder<animplayer>& type) { type.Field("objs", &animplayer::objs); }
