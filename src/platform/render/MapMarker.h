// Marks an object that moves or comes and goes (a traffic car, the van, a mission pad): it and its
// children are drawn over the minimap every frame, where they are now, instead of into the map's
// picture of the town, which is drawn once per level; and they cast their shadows every frame,
// while the scenery's are kept until the sun or the camera has moved on.
#pragma once

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class MapMarker : public Component {
public:
    static void Describe(TypeBuilder<MapMarker>&) {}
};
