/*
 * Polls its own subtree each frame and, when no PessangerAI is left there, ends boarding through
 * static flags that the zone and the point holder read.
 */
#include "mission/PickUpCompleted.h"

#include "mission/MissionObjects.h"
#include "mission/PessangerAI.h"
#include "mission/VanDetection.h"

using namespace Mission;

void PickUpCompleted::OnFirstFrame() {
    sideCam = FindTagged(*this, "sidecam");
    mainCamera = FindTagged(*this, "MainCamera");
    // Static, so a value raised in an earlier level would otherwise carry over.
    PickAll = false;
}

void PickUpCompleted::OnFrame() {
    if (sceneObject().FindComponentInTree<PessangerAI>()) return;
    SwitchCamera(mainCamera, sideCam);
    VanDetection::detected = false;
    PickAll = true;
    engine().Destroy(sceneObject());
}
