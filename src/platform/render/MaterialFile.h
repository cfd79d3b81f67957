// Material files of the data folder: {"color": [r, g, b, a], "emission": [r, g, b], "shader": name,
// "keywords": [...]}. The emission glows only while the keyword "_EMISSION" is on.
#pragma once

#include <memory>
#include <string>

#include "platform/data/DataFiles.h"
#include "platform/render/Material.h"

// Throws std::runtime_error naming the file's path when its bytes are not a material.
std::shared_ptr<Material> LoadMaterialFile(const DataFile& file);
