// Draws a primitive mesh with a material. `baseMaterial` comes from the data and may be used by
// many renderers; material() gives this renderer its own copy on first use, so recolouring one
// object never changes another.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

template <class T>
class TypeBuilder;

class MeshDrawer : public Component {
public:
    std::string mesh = "box";  // box, sphere, cylinder, capsule, plane
    std::shared_ptr<Material> baseMaterial;
    bool mapOnly = false;  // drawn only in the minimap (the van marker)

    static void Describe(TypeBuilder<MeshDrawer>& type);

    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What is drawn: the own copy when there is one.
    const Material* drawnMaterial() const { return ownMaterial_ ? ownMaterial_.get() : baseMaterial.get(); }

private:
    std::unique_ptr<Material> ownMaterial_;
};
