/*
 * Finds a model's clips and works out its pose at a given time. Pose fills in the rest pose, then
 * lets each channel overwrite one part of one node's transform; NodeMatrices turns the result into
 * matrices in the model's space.
 */
#include "platform/render/Model.h"

#include <algorithm>
#include <cmath>
#include <utility>

int Model::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void Model::RestPose(std::span<NodePose> pose) const {
    for (size_t i = 0; i < nodes.size() && i < pose.size(); ++i) pose[i] = nodes[i].rest;
}

namespace {
// The channel's value at `time` (within its keys' range or clamped to it).
void Sample(const ModelChannel& channel, float time, NodePose& pose) {
    const auto& times = channel.times;
    size_t width = channel.target == ModelChannel::Target::Rotation ? 4 : 3;
    // Finds the first key after `time`: with keys at 0, 1 and 2, time 1.5 gives next 2, key 1 and
    // t 0.5. The channel needs at least one key.
    size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    size_t key = next == 0 ? 0 : next - 1;
    float t = 0;
    if (next > 0 && next < times.size() && !channel.step) {
        float span = times[next] - times[key];
        t = span > 0 ? (time - times[key]) / span : 0;
    } else {
        // Before the first key, from the last one on, or in a stepped channel, both ends are the
        // same key, so its value holds.
        next = key;
    }
    const float* a = &channel.values[key * width];
    const float* b = &channel.values[next * width];
    switch (channel.target) {
        case ModelChannel::Target::Translation:
            pose.translation = Lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, t);
            break;
        case ModelChannel::Target::Scale:
            pose.scale = Lerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, t);
            break;
        case ModelChannel::Target::Rotation:
            pose.rotation = Slerp(Quat{a[0], a[1], a[2], a[3]}, Quat{b[0], b[1], b[2], b[3]}, t).Normalized();
            break;
    }
}
}  // namespace

void Model::Pose(const ModelClip& clip, double time, std::span<NodePose> pose) const {
    // Must come first, as channels set only what they animate.
    RestPose(pose);
    // Time 5 in a clip of 2 seconds plays at 1, and negative time plays at 0. Wrapping in double
    // keeps long running times precise.
    double looped = clip.duration > 0 ? std::fmod(std::max(time, 0.0), static_cast<double>(clip.duration)) : 0;
    for (const ModelChannel& channel : clip.channels)
        if (static_cast<size_t>(channel.node) < pose.size())
            Sample(channel, static_cast<float>(looped), pose[static_cast<size_t>(channel.node)]);
}

void Model::NodeMatrices(std::span<const NodePose> pose, std::span<Mat4> matrices) const {
    for (size_t i = 0; i < nodes.size() && i < pose.size() && i < matrices.size(); ++i) {
        Mat4 local = Mat4::TRS(pose[i].translation, pose[i].rotation, pose[i].scale);
        int parent = nodes[i].parent;
        // Reads the parent's finished matrix, which relies on parents standing before their
        // children in `nodes`.
        matrices[i] = parent >= 0 ? matrices[static_cast<size_t>(parent)] * local : local;
    }
}

void Model::ReleaseGeometry() {
    for (ModelPart& part : parts) {
        std::exchange(part.vertices, {});  // a fresh vector: clear() would keep the memory
        std::exchange(part.indices, {});
    }
}
