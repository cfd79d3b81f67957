// Material files of the data folder: {"color": [r, g, b, a], "shader": name, "keywords": [...]}.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Material.h"

// Throws std::runtime_error naming `path` when the file is not a material.
std::shared_ptr<Material> LoadMaterialFile(const std::string& file, const std::string& path);
