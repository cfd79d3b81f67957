#include "mission/PickUpCompleted.h"

#include "mission/MissionObjects.h"
#include "mission/PessangerAI.h"
#include "mission/VanDetection.h"

using namespace Mission;

void PickUpCompleted::Start() {
    sideCam = FindTagged(*this, "sidecam");
    mainCamera = FindTagged(*this, "MainCamera");
    PickAll = false;
}

void PickUpCompleted::Update() {
    if (gameObject().GetComponentInChildren<PessangerAI>()) return;
    SwitchCamera(mainCamera, sideCam);
    VanDetection::detected = false;
    PickAll = true;
    engine().Destroy(gameObject());
}
