// A traffic path: the object's active descendants, depth first in child order, are its nodes.
// In the running game it only holds its drawing colour; NodesOf is how cars read a path.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class PathScript : public Component {
public:
    Color rayColor = Color::White();
    std::vector<Ref<SceneObject>> path;

    static void Describe(TypeBuilder<PathScript>& type);

    // Fills `nodes` with the active descendants of `group`, the group itself left out.
    static void NodesOf(const SceneObject& group, std::vector<Ref<SceneObject>>& nodes);
};
