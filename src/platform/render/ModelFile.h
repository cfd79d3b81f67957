// Reading the game's model files: glTF 2.0, either binary (.glb: one JSON chunk, one BIN chunk)
// or JSON (.gltf) whose buffers are embedded `data:` URIs. A model file describes itself only: a
// buffer or image that names an outside file is refused.
//
// What is read, and how it is turned into the game's frame:
// - The default scene's node tree (the first scene, or every root node, when none is named), with
//   names and rest transforms (translation, rotation, scale or a `matrix`).
// - Per mesh, its triangle primitives (mode 4), indexed by 8-, 16- or 32-bit indices (unindexed
//   ones are taken in order), with POSITION and NORMAL (FLOAT VEC3; missing normals are made from
//   the faces) and COLOR_0 (FLOAT, or normalized UNSIGNED_BYTE/SHORT, VEC4 or VEC3): rgb the
//   surface colour, alpha the paint mask (Model.h). A primitive without COLOR_0 is white, mask 1.
// - Animations: named clips whose channels move node translation, rotation or scale, LINEAR or
//   STEP, times in seconds.
// - glTF is right-handed with the model's right at -X; the game is left-handed with +X right. So
//   X is negated in positions, normals and translations, rotations (x, y, z, w) become
//   (x, -y, -z, w), and each triangle's index order is reversed to keep the built-in meshes'
//   winding (counter-clockwise about the outward normal on the raw coordinates).
// - Materials, textures and images are ignored: the colours live in COLOR_0.
//
// Anything else (truncated or malformed files, wrong accessor types, data outside its buffer,
// indices past the last vertex, numbers that are not finite, a file without triangles) throws
// std::runtime_error "'<path>': <what is wrong>". Never crashes on data.
#pragma once

#include <memory>

#include "platform/data/DataFiles.h"
#include "platform/render/Model.h"

std::shared_ptr<Model> LoadModelFile(const DataFile& file);
