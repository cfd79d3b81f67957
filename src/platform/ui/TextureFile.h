// Picture files of the data folder (PNG, JPEG and the other formats stb_image reads): the
// loader the app registers for Texture assets. Only the header is read, for the pixel size.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

#include "platform/data/DataFiles.h"

// Throws std::runtime_error naming the file's path when its bytes are not a picture.
std::shared_ptr<Texture> LoadTextureFile(const DataFile& file);
