/*
 * Sets the drawer's material colour once; without a MeshDrawer nothing happens.
 */
#include "flow/ApplyColor.h"

#include "flow/ObjectColor.h"
#include "platform/render/MeshDrawer.h"

void ApplyColor::OnFirstFrame() {
    if (!ObjectColor::chosen) return;
    if (auto* drawer = FindComponent<MeshDrawer>()) drawer->material().color = ObjectColor::col;
}
