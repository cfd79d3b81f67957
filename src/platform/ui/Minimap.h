// A minimap on the screen: a framed corner view of the scene from straight above the object
// tagged `target` (the van), `metresAcross` wide, north up. The renderer draws the view (with the
// objects drawn only there, such as the van marker that turns with the van); the active mission
// point shows as its pad. The target is found by tag once and kept while it lives. A line (a
// route) set by game code is drawn on the map, over the town and under the markers.
#pragma once

#include <span>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiElement.h"

template <class T>
class TypeBuilder;

class Minimap : public UiElement {
public:
    std::string target = "Player";
    float metresAcross = 160;
    Color frameColor{0.05f, 0.06f, 0.08f, 0.85f};
    float frameWidth = 6;  // reference units

    static void Describe(TypeBuilder<Minimap>& type);

    void OnFrame() override;
    void AddDraws(UiDrawList& list, const Rect& rect, float scale, UiLook look) const override;
    bool BlocksTouches() const override { return true; }
    // The line on the map from now on; no points: none. Copies the points (into kept capacity).
    void SetLine(std::span<const Vec3> points, Color color, float widthMetres);
    const MapLine& line() const { return line_; }

private:
    Ref<SceneObject> target_;
    Vec3 centre_;
    MapLine line_;
};
