#include "platform/ui/TextureFile.h"

#include <stb/stb_image.h>

#include <stdexcept>

std::shared_ptr<Texture> LoadTextureFile(const std::string& file, const std::string& path) {
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(file.c_str(), &width, &height, &channels)) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error("'" + path + "' is not a picture: " + (reason ? reason : "unreadable"));
    }
    return std::make_shared<Texture>(Texture{path, width, height});
}
