/*
 * Hides the children found on its first frame, then shows child 0 again each frame and child 1
 * once PickAll is up.
 */
#include "mission/PointsActive.h"

#include "mission/PickUpCompleted.h"
#include "platform/core/SceneObject.h"

void PointsActive::OnFirstFrame() {
    count = transform().childCount();
    for (int i = 0; i < count; ++i) transform().GetChild(i)->sceneObject().SetActive(false);
}

void PointsActive::OnFrame() {
    // `count` dates from the first frame; below 2 there is no drop point to show.
    if (count >= 2 && PickUpCompleted::PickAll)
        if (Transform* drop = transform().GetChild(1)) drop->sceneObject().SetActive(true);
    if (transform().childCount() > 0) transform().GetChild(0)->sceneObject().SetActive(true);
}
