// Picture files of the data folder (PNG, JPEG and the other formats stb_image reads): the
// loader the app registers for Texture assets. Only the header is read, for the pixel size.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

// `file` is the full file path, `path` the asset path inside the data folder. Throws
// std::runtime_error naming `path` when the file is not a picture.
std::shared_ptr<Texture> LoadTextureFile(const std::string& file, const std::string& path);
