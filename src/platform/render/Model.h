// A model read from a glTF 2.0 file (ModelFile.h reads it): its drawn parts with per-vertex
// colours, its node tree and its animation clips, in the game's left-handed frame (+X right,
// +Y up, +Z the model's front; metres; the origin on the ground under the model's centre).
//
// Colours: a vertex's rgb is its surface colour; its alpha is the paint mask. At 1 the surface
// takes the MeshDrawer's material colour (times the rgb, so white shows the paint exactly) and
// glow; at 0 it keeps its own rgb and does not glow. The built-in meshes are white with mask 1.
//
// Drawing: every node that no animation moves (nor any of its parents) is baked into one part in
// the model's own space, so a still model costs one mesh; each node that an animation may move
// keeps a part of its own, drawn with the node's posed world matrix. Not for drawing on its own:
// the renderer uploads the parts once and instances them, then lets go of their vertices and
// indices (ReleaseGeometry): the GPU's copy is the one drawn, and nothing else reads them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mat4.h"

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    Color color = Color::White();  // alpha: the paint mask
};

struct ModelPart {
    int node = -1;  // the node whose world matrix places it; -1: already in the model's space
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, each below vertices.size()
};

// A node's own transform, relative to its parent.
struct NodePose {
    Vec3 translation;
    Quat rotation;
    Vec3 scale = Vec3::One();
};

struct ModelNode {
    std::string name;
    int parent = -1;  // always before the node itself in Model::nodes
    NodePose rest;
};

struct ModelChannel {
    enum class Target { Translation, Rotation, Scale };
    int node = 0;
    Target target = Target::Translation;
    bool step = false;          // STEP holds each key until the next; otherwise LINEAR
    std::vector<float> times;   // seconds, rising
    std::vector<float> values;  // 3 per key (x, y, z) or, for rotations, 4 (x, y, z, w)
};

struct ModelClip {
    std::string name;
    float duration = 0;  // the last key's time: the clip loops over [0, duration)
    std::vector<ModelChannel> channels;
};

class Model {
public:
    std::string path;  // the data file it came from
    std::vector<ModelNode> nodes;
    std::vector<ModelPart> parts;
    std::vector<ModelClip> clips;
    // A sphere round every pose of the model (rest and each clip's keys), in its own space.
    Vec3 boundsCentre;
    float boundsRadius = 0;
    // The same sphere's reach across the ground (x and z only): the model's size seen from above.
    float footprintRadius = 0;

    // -1 when no clip has the name.
    int FindClip(std::string_view name) const;
    // The nodes' transforms at rest (the file's own), one per node.
    void RestPose(std::span<NodePose> pose) const;
    // The nodes' transforms `time` seconds into the clip, looping; nodes the clip does not move
    // keep their rest transform.
    void Pose(const ModelClip& clip, double time, std::span<NodePose> pose) const;
    // Each node's matrix inside the model (through its parents) for a pose.
    void NodeMatrices(std::span<const NodePose> pose, std::span<Mat4> matrices) const;
    // Frees every part's vertices and indices; the parts, their nodes, the bounds and the clips stay.
    void ReleaseGeometry();
};
