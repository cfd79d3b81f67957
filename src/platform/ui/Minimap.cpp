/*
 * Follows a tagged object and queues a framed map view centred on it. OnFrame refreshes the
 * centre, which AddDraws later passes on together with the line last given to SetLine.
 */
#include "platform/ui/Minimap.h"

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"

void Minimap::Describe(TypeBuilder<Minimap>& type) {
    type.Field("target", &Minimap::target)
        .Field("metresAcross", &Minimap::metresAcross)
        .Field("frameColor", &Minimap::frameColor)
        .Field("frameWidth", &Minimap::frameWidth);
}

void Minimap::SetLine(std::span<const Vec3> points, Color color, float widthMetres) {
    static unsigned versions = 0;  // across minimaps, so a new one at an old one's address is still new
    line_.points.assign(points.begin(), points.end());
    line_.color = color;
    line_.widthMetres = widthMetres;
    // The new number marks the line as changed even when its points are the same as before.
    line_.version = ++versions;
}

void Minimap::OnFrame() {
    // Searches by tag again only when the target is gone or inactive. If none is found, the centre
    // stays at the last known position.
    if (!target_ || !target_->activeInTree()) target_ = Ref<SceneObject>(engine().FindByTag(target));
    if (target_) centre_ = target_->transform().position();
}

void Minimap::AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook) const {
    list.Fill(rect, frameColor);
    float inset = frameWidth * scale;
    UiDraw map;
    map.kind = UiDraw::Kind::Map;
    // A frame of 6 units at scale 1.5 takes 9 pixels from each side, so a 200 pixel width leaves
    // 182.
    map.rect = {rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
    map.mapCentre = centre_;
    map.mapMetres = metresAcross;
    // The draw points at this minimap's own line, so the minimap must outlive the use of the list.
    map.mapLine = &line_;
    if (map.rect.width > 0 && map.rect.height > 0) list.Quad(map);
}
