/*
 * Works out the remaining route each frame but passes it to the Minimap only when it differs from
 * the last.
 */
#include "mission/MinimapRoute.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Minimap.h"

void MinimapRoute::Describe(TypeBuilder<MinimapRoute>& type) {
    type.Field("color", &MinimapRoute::color).Field("widthMetres", &MinimapRoute::widthMetres);
}

void MinimapRoute::OnFrame() {
    goal_.Update(engine());
    int from = -1;
    const size_t count = goal_.RouteAhead(way_, from);
    // shownFrom_ starts at -2, which RouteAhead never returns, so the first frame gets past this
    // test.
    if (goal_.stage() == shownStage_ && from == shownFrom_ && count == count_) return;
    shownStage_ = goal_.stage();
    shownFrom_ = from;
    count_ = count;
    if (auto* map = FindComponent<Minimap>()) map->SetLine(std::span<const Vec3>(way_.data(), count_), color, widthMetres);
}
