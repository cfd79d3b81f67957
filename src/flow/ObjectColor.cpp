#include "flow/ObjectColor.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/render/MeshDrawer.h"

void ObjectColor::OnSetColor(Color color) {
    auto* drawer = FindComponent<MeshDrawer>();
    if (!drawer) return;
    // The renderer's one copy of its shared material: only the main colour ever differs from it.
    Material& own = drawer->material();
    const bool changed = !chosen || !(col == color) || !(own.color == color);
    own.color = color;
    col = color;
    chosen = true;
    if (!changed) return;  // the live preview sends the same colour every GUI pass
    char line[96];
    std::snprintf(line, sizeof line, "Van colour RGBA(%.3f, %.3f, %.3f, %.3f)", color.r, color.g, color.b, color.a);
    Log::Info(line);
}

void ObjectColor::OnGetColor(ColorPicker& picker) {
    auto* drawer = FindComponent<MeshDrawer>();
    if (const Material* shown = drawer ? drawer->drawnMaterial() : nullptr) picker.NotifyColor(shown->color);
}

bool ObjectColor::ReceiveColorMessage(std::string_view message, ColorPicker& picker, Color color) {
    if (message == "OnSetColor") OnSetColor(color);
    else if (message == "OnGetColor") OnGetColor(picker);
    else return false;
    return true;
}
