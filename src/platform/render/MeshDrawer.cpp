#include "platform/render/MeshDrawer.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/render/Model.h"

bool MeshChoice::NamesModelFile(const std::string& name) {
    auto endsWith = [&](std::string_view suffix) {
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".glb") || endsWith(".gltf");
}

void ReadValue(const nlohmann::json& j, MeshChoice& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a built-in mesh (box, sphere, cylinder, capsule, plane) or a model file (.glb, .gltf)");
    out.name = j.get<std::string>();
    out.model.reset();
    if (!MeshChoice::NamesModelFile(out.name)) return;
    try {
        out.model = ctx.assets.Load<Model>(out.name);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

void MeshDrawer::Describe(TypeBuilder<MeshDrawer>& type) {
    type.Field("mesh", &MeshDrawer::mesh)
        .Field("farMesh", &MeshDrawer::farMesh)
        .Field("farShare", &MeshDrawer::farShare)
        .Field("material", &MeshDrawer::baseMaterial)
        .Field("mapOnly", &MeshDrawer::mapOnly);
}

Material& MeshDrawer::material() {
    if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(baseMaterial ? *baseMaterial : Material{});
    return *ownMaterial_;
}
