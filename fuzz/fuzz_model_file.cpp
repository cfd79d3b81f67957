// A model file of arbitrary bytes (glTF binary or JSON): read, then posed by every clip at a few
// times. A std::runtime_error naming the file is the expected answer to bad data; any other
// exception, a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/render/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<Model> model;
    try {
        model = LoadModelFile({"models/fuzz.glb", std::string(reinterpret_cast<const char*>(data), size)});
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::vector<NodePose> pose(model->nodes.size());
    std::vector<Mat4> matrices(model->nodes.size());
    for (const ModelClip& clip : model->clips)
        for (double time : {0.0, 0.3, 1e6}) {
            model->Pose(clip, time, pose);
            model->NodeMatrices(pose, matrices);
        }
    return 0;
}
