/*
 * Copies the van's x, z and yaw onto this object each frame, if the first frame found a van.
 */
#include "mission/Arrow.h"

#include "mission/MissionObjects.h"

void Arrow::OnFirstFrame() {
    van = Mission::FindTagged(*this, "Player");
    if (!van) return;
    Vec3 e = van->transform().localEulerAngles();
    tempRot = {e.x, tempRot.y, e.z};
}

void Arrow::OnFrame() {
    if (!van) return;
    Vec3 vanPosition = van->transform().position();
    // Starting from the arrow's own position keeps its y.
    tempPos = transform().position();
    tempPos.x = vanPosition.x;
    tempPos.z = vanPosition.z;
    transform().SetPosition(tempPos);
    tempRot.y = van->transform().localEulerAngles().y;
    transform().SetLocalEulerAngles(tempRot);
}
