#include "platform/render/gl/ScreenshotFile.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

bool WriteScreenshotPng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba,
                        std::string& error) {
    if (width <= 0 || height <= 0 || bottomUpRgba.size() != static_cast<size_t>(width) * height * 4) {
        error = "the frame is " + std::to_string(bottomUpRgba.size()) + " bytes, not " + std::to_string(width) + " x " +
                std::to_string(height) + " RGBA pixels";
        return false;
    }
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;  // a folder that cannot be made shows as a failed write below
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    // A negative stride walks the rows from the last (the top of the frame) to the first.
    const uint8_t* topRow = bottomUpRgba.data() + static_cast<size_t>(height - 1) * width * 4;
    if (!stbi_write_png(path.c_str(), width, height, 4, topRow, -width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
