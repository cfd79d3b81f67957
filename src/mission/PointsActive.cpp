#include "mission/PointsActive.h"

#include "mission/PickUpCompleted.h"
#include "platform/core/GameObject.h"

void PointsActive::Start() {
    count = transform().childCount();
    for (int i = 0; i < count; ++i) transform().GetChild(i)->gameObject().SetActive(false);
}

void PointsActive::Update() {
    if (count >= 2 && PickUpCompleted::PickAll)
        if (Transform* drop = transform().GetChild(1)) drop->gameObject().SetActive(true);
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
}
