/*
 * Builds a Texture from a picture file's bytes, taking the pixel size from stb_image and leaving
 * the pixels undecoded.
 */
#include "platform/ui/TextureFile.h"

#include <stb/stb_image.h>

#include <stdexcept>

#include <climits>

std::shared_ptr<Texture> LoadTextureFile(const DataFile& file) {
    const std::string& path = file.path;
    int width = 0, height = 0, channels = 0;
    // stb_image takes the length as an int, so a larger size must be turned away before the cast.
    if (file.bytes.size() > static_cast<size_t>(INT_MAX) ||
        !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(file.bytes.data()), static_cast<int>(file.bytes.size()),
                               &width, &height, &channels)) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("'" + path + "' is not a picture: " + (reason ? reason : "unreadable"));
    }
    return std::make_shared<Texture>(Texture{path, width, height, file.bytes});
}
