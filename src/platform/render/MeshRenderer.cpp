/*
 * Binds the scene data's "mesh" and "material", and on first request copies the shared material so
 * changes stay with this renderer.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/ComponentRegistry.h"

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::sharedMaterial);
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(sharedMaterial ? *sharedMaterial : Material{});
    return *ownMaterial_;
}
