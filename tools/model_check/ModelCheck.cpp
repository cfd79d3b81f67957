/*
 * Walks a model part by part and then clip by clip, gathering counts, names and extent into one
 * report. Each part or clip is checked before its own figures are added, and the first failed
 * check throws, so a caller gets a complete report or none. Triangles are tested in the part's own
 * coordinates, while the extent is measured after the node transforms of the rest pose.
 */
#include "ModelCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// Double precision keeps the cross products of very small triangles meaningful when they are
// compared with a tiny threshold.
struct Vec3d {
    double x, y, z;
};
Vec3d Of(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3d Minus(Vec3d a, Vec3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3d CrossOf(Vec3d a, Vec3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double DotOf(Vec3d a, Vec3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

void CheckPart(const ModelPart& part, size_t index) {
    std::string name = "part " + std::to_string(index);
    for (const ModelVertex& v : part.vertices) {
        const Color& c = v.color;
        // The range test is written as a negated "inside" test so that a NaN channel, which fails
        // every comparison, is rejected too.
        if (!(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) || (c.a != 0 && c.a != 1))
            Fail(name + ": a colour out of 0..1 or a paint mask other than 0 or 1");
    }
    // The reader keeps the winding counter-clockwise about the outward normal in the game's frame.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const ModelVertex& a = part.vertices[part.indices[t]];
        const ModelVertex& b = part.vertices[part.indices[t + 1]];
        const ModelVertex& c = part.vertices[part.indices[t + 2]];
        // The cross product's length is twice the area: corners (0,0,0), (1,0,0), (0,1,0) give
        // (0,0,1), so area 0.5, pointing along +z.
        Vec3d face = CrossOf(Minus(Of(b.position), Of(a.position)), Minus(Of(c.position), Of(a.position)));
        Vec3d mean = Of(a.normal + b.normal + c.normal);
        // This compares a squared length, so the limit is a cross product of 1e-7, or an area of
        // 5e-8.
        if (DotOf(face, face) < 1e-14) Fail(name + ": triangle " + std::to_string(t / 3) + " has no area");
        // The summed normals need no scaling, as only the sign counts; normals that cancel out
        // give 0 and fail.
        if (DotOf(face, mean) <= 0)
            Fail(name + ": triangle " + std::to_string(t / 3) + " faces inward (against its normals)");
    }
}

void CheckClip(const ModelClip& clip) {
    for (const ModelChannel& channel : clip.channels) {
        size_t width = channel.target == ModelChannel::Target::Rotation ? 4 : 3;
        const auto& times = channel.times;
        // The reader takes keys at the same time; the tools write each key at a time of its own.
        if (std::adjacent_find(times.begin(), times.end(), std::greater_equal<float>()) != times.end())
            Fail("clip " + clip.name + ": key times must rise");
        // The comparison is exact, so a last rotation key holding the negated quaternion fails
        // although it is the same rotation. A clip with one key passes, being compared with
        // itself.
        if (!std::equal(channel.values.begin(), channel.values.begin() + static_cast<long>(width), channel.values.end() - static_cast<long>(width)))
            Fail("clip " + clip.name + ": its last key does not close the loop");
    }
}

}  // namespace

ModelReport CheckModel(const Model& model) {
    ModelReport report;
    std::vector<NodePose> pose(model.nodes.size());
    std::vector<Mat4> matrices(model.nodes.size());
    // The rest pose must be filled in before the matrices are computed from it.
    model.RestPose(pose);
    model.NodeMatrices(pose, matrices);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starting inverted lets the first vertex set both bounds; a model without vertices keeps
    // these infinities.
    report.min = {kInf, kInf, kInf};
    report.max = {-kInf, -kInf, -kInf};
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const ModelPart& part = model.parts[i];
        CheckPart(part, i);
        for (const ModelVertex& v : part.vertices) {
            // A negative node index means the part hangs on no node, so its positions are used as
            // they are.
            Vec3 p = part.node >= 0 ? matrices[static_cast<size_t>(part.node)].TransformPoint(v.position) : v.position;
            report.min = {std::min(report.min.x, p.x), std::min(report.min.y, p.y), std::min(report.min.z, p.z)};
            report.max = {std::max(report.max.x, p.x), std::max(report.max.y, p.y), std::max(report.max.z, p.z)};
        }
        report.vertices += part.vertices.size();
        report.triangles += part.indices.size() / 3;
    }
    for (const ModelClip& clip : model.clips) {
        CheckClip(clip);
        report.clips.push_back(clip.name);
    }
    for (const ModelNode& node : model.nodes) report.nodes.push_back(node.name);
    return report;
}
