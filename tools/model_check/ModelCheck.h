// What the model tools check in every model they write, on the model as the engine reads it
// (LoadModelFile: the file's structure, accessors, indices and numbers are the reader's to refuse,
// and it makes normals and rotations unit length): triangles with an area that face the way their
// normals do, colours in 0..1 with a paint mask of 0 or 1, and clips whose keys rise and whose
// last key closes the loop. The report gives what the tools compare with their own rules (each
// model's extent against its collider, the figures' joints and walk).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Model.h"

struct ModelReport {
    size_t vertices = 0;
    size_t triangles = 0;
    std::vector<std::string> nodes;
    std::vector<std::string> clips;
    Vec3 min, max;  // the rest pose's extent in the game's frame
};

// Throws std::runtime_error naming the first problem.
ModelReport CheckModel(const Model& model);
