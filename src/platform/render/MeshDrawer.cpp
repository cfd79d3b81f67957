#include "platform/render/MeshDrawer.h"

#include "platform/data/ComponentRegistry.h"

void MeshDrawer::Describe(TypeBuilder<MeshDrawer>& type) {
    type.Field("mesh", &MeshDrawer::mesh).Field("material", &MeshDrawer::baseMaterial).Field("mapOnly", &MeshDrawer::mapOnly);
}

Material& MeshDrawer::material() {
    if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(baseMaterial ? *baseMaterial : Material{});
    return *ownMaterial_;
}
