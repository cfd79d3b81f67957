/*
 * Collects a path's nodes by walking the transform tree, each parent ahead of its children.
 */
#include "ambience/PathScript.h"

#include "platform/core/Transform.h"
#include "platform/data/ComponentRegistry.h"

namespace {
void AddActiveDescendants(const Transform& parent, std::vector<Ref<SceneObject>>& nodes) {
    for (Transform* child : parent.children()) {
        // Skipping an inactive child also leaves out everything below it, whatever the flags of
        // its descendants.
        if (!child->sceneObject().activeFlag()) continue;
        nodes.emplace_back(&child->sceneObject());
        AddActiveDescendants(*child, nodes);
    }
}
}  // namespace

void PathScript::Describe(TypeBuilder<PathScript>& type) { type.Field("rayColor", &PathScript::rayColor); }

void PathScript::NodesOf(const SceneObject& group, std::vector<Ref<SceneObject>>& nodes) {
    nodes.clear();
    AddActiveDescendants(group.transform(), nodes);
}
