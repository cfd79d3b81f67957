// Draws a mesh with a material: one of the built-in meshes or a model file (Model.h).
// `baseMaterial` comes from the data and may be used by many renderers; material() gives this
// renderer its own copy on first use, so recolouring one object never changes another. A model's
// parts take the material's colour and glow where their paint mask says so.
//
// Far away an object may be drawn in a simpler form: under `farShare` of the screen's height it
// shows `farMesh` instead ("none": nothing at all); with no far mesh it keeps its own form. Every
// object under a few pixels is left out either way.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

template <class T>
class TypeBuilder;
struct LoadContext;
class Model;

// A built-in mesh by name (box, sphere, cylinder, capsule, plane) or a model file under the data
// folder by path ("models/van.glb", also .gltf), read with the scene data and shared through the
// asset cache by every object that names it.
struct MeshChoice {
    std::string name;
    std::shared_ptr<Model> model;  // set for a model file; the renderer releases its geometry once uploaded

    MeshChoice() = default;
    // Code may name a built-in mesh as scene data does: drawer.mesh = "sphere".
    MeshChoice(std::string name_, std::shared_ptr<Model> model_ = nullptr)
        : name(std::move(name_)), model(std::move(model_)) {}
    MeshChoice(const char* name_) : name(name_) {}

    static bool NamesModelFile(const std::string& name);
};
// The built-in meshes by the names scene data gives them.
inline constexpr std::string_view kBuiltInMeshes[] = {"box", "sphere", "cylinder", "capsule", "plane"};

// A far form may also be "none": nothing is drawn far away.
struct FarMeshChoice : MeshChoice {
    using MeshChoice::MeshChoice;
};

// A name that is neither a built-in mesh nor a model file, or a model file that cannot be read, is
// a data error naming the file, the JSON path and (for a name) the accepted names.
void ReadValue(const nlohmann::json& j, MeshChoice& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& j, FarMeshChoice& out, LoadContext& ctx);

class MeshDrawer : public Component {
public:
    MeshChoice mesh{"box"};
    FarMeshChoice farMesh;    // empty: the same form at every distance
    float farShare = 0.03f;   // of the screen's height, under which farMesh is drawn
    std::shared_ptr<Material> baseMaterial;
    bool mapOnly = false;  // drawn only in the minimap (the van marker)
    // Drawn over the rest of the view, so nothing in front hides it (the guidance pointer); it
    // casts no shadow and is not in the minimap.
    bool overScene = false;
    bool castsShadow = true;  // false for what is seen only from inside (the van's cockpit)

    static void Describe(TypeBuilder<MeshDrawer>& type);

    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What is drawn: the own copy when there is one.
    const Material* drawnMaterial() const { return ownMaterial_ ? ownMaterial_.get() : baseMaterial.get(); }

private:
    std::unique_ptr<Material> ownMaterial_;
};
