/*
 * Walks a passenger along the children of the object tagged "left", from last to first, once
 * vanDrop is set.
 */
#include "mission/DropPassanger.h"

#include "hud/GUICOntroller.h"
#include "mission/DropPointVan.h"
#include "mission/MissionObjects.h"
#include "platform/render/Animator.h"

using namespace Mission;

void DropPassanger::OnFirstFrame() {
    point = FindTagged(*this, "left");
    // Four waypoints start at index 3; without a path, -1 keeps the passenger from walking.
    index = point ? point->transform().childCount() - 1 : -1;
    flag = true;
}

void DropPassanger::OnFrame() {
    if (!DropPointVan::vanDrop) return;
    if (auto* animator = FindComponent<Animator>()) animator->SetFlag("walk", true);
    if (index < 0 || !point) return;
    Transform* waypoint = point->transform().GetChild(index);
    if (!waypoint) return;  // the path lost waypoints since this passenger started
    distance = WalkToward(transform(), waypoint->position());
    if (distance <= 1) --index;
    // Later arrivals find the shared flag spent and stay active.
    if (index < 0 && flag) {
        flag = false;
        sceneObject().SetActive(false);
        GUICOntroller::LevelComplete = true;
    }
}
