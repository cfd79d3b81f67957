/*
 * Reads a drawer's mesh choices from scene data and gives a drawer its own material when asked.
 * Both ReadValue overloads go through ReadMesh, which accepts a built-in name as it stands and
 * loads a model file through the asset cache, reporting failures through the load context.
 */
#include "platform/render/MeshDrawer.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/data/DataFiles.h"
#include "platform/render/Model.h"

bool MeshChoice::NamesModelFile(const std::string& name) {
    auto endsWith = [&](std::string_view suffix) {
        // The name must be longer than the suffix, so a bare ".glb" is no model file; case matters
        // too.
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".glb") || endsWith(".gltf");
}

namespace {
void ReadMesh(const nlohmann::json& j, MeshChoice& out, LoadContext& ctx, std::string_view orNothing) {
    auto refuse = [&](const std::string& found) {
        std::string names;
        for (std::string_view name : kBuiltInMeshes) names += std::string(name) + ", ";
        if (!orNothing.empty()) names += std::string(orNothing) + ", ";
        // Drops the last ", " from the list.
        names.resize(names.size() - 2);
        ctx.Fail("expected a built-in mesh (" + names + ") or a model file of the data folder (.glb, .gltf), not " + found);
    };
    if (!j.is_string()) refuse(std::string(j.type_name()));
    out.name = j.get<std::string>();
    // Clears a model left from an earlier value, so a built-in name never keeps one.
    out.model.reset();
    if (!MeshChoice::NamesModelFile(out.name)) {
        for (std::string_view name : kBuiltInMeshes)
            if (out.name == name) return;
        if (!orNothing.empty() && out.name == orNothing) return;
        refuse("'" + DataFileError::Printable(out.name) + "'");
    }
    try {
        out.model = ctx.assets.Load<Model>(out.name);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}
}  // namespace

void ReadValue(const nlohmann::json& j, MeshChoice& out, LoadContext& ctx) { ReadMesh(j, out, ctx, {}); }

// Only the far form accepts "none"; for the main mesh the same word is refused.
void ReadValue(const nlohmann::json& j, FarMeshChoice& out, LoadContext& ctx) { ReadMesh(j, out, ctx, "none"); }

void MeshDrawer::Describe(TypeBuilder<MeshDrawer>& type) {
    type.Field("mesh", &MeshDrawer::mesh)
        .Field("farMesh", &MeshDrawer::farMesh)
        .Field("farShare", &MeshDrawer::farShare)
        .Field("material", &MeshDrawer::baseMaterial)
        .Field("mapOnly", &MeshDrawer::mapOnly)
        .Field("overScene", &MeshDrawer::overScene)
        .Field("castsShadow", &MeshDrawer::castsShadow);
}

Material& MeshDrawer::material() {
    // Copied once: later changes to baseMaterial do not reach this drawer. Without a base material
    // the copy starts from Material's defaults.
    if (!ownMaterial_) ownMaterial_ = std::make_unique<Material>(baseMaterial ? *baseMaterial : Material{});
    return *ownMaterial_;
}
