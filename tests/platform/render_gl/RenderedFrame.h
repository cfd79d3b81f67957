// A frame drawn by the real renderer, read back from its screenshot: pixel access by screen
// position and by where a world point lands. For the tests that need a display. With
// SR_SHOTS_DIR set, frames captured with a name are also kept there for a person to look at.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

// A window for a test to draw in, without a display where Mesa can; null when none opens.
inline std::unique_ptr<Window> OpenTestWindow(int width, int height, std::optional<GlProfile> profile = std::nullopt) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.profile = profile;
    options.allowOffscreen = true;
    return Window::Open(options);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class RenderedFrame {
public:
    // Draws one engine frame with a screenshot and loads it; empty when the file did not appear.
    static RenderedFrame Capture(Engine& engine, Renderer& renderer, const char* keepAs = nullptr) {
        std::string path = (std::filesystem::path(::testing::TempDir()) /
                            ("sr_rendered_frame_" + std::to_string(getpid()) + ".png")).string();
        std::filesystem::remove(path);
        renderer.RequestScreenshot(path);
        engine.RunFrame(1.0f / 60);
        RenderedFrame frame;
        int channels = 0;
        frame.pixels_.reset(stbi_load(path.c_str(), &frame.width_, &frame.height_, &channels, 3));
        const char* shots = std::getenv("SR_SHOTS_DIR");
        std::error_code ignored;  // keeping a copy is a courtesy, not part of the test
        if (keepAs && shots && frame.pixels_)
            std::filesystem::copy_file(path, std::filesystem::path(shots) / keepAs,
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        std::filesystem::remove(path);
        frame.viewProjection_ = renderer.lastFrame().viewProjection();
        return frame;
    }

    bool empty() const { return !pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // The pixel where a world point lands, from the frame's camera.
    Rgb AtWorld(Vec3 world) const {
        Vec3 ndc = viewProjection_.TransformPoint(world);
        auto x = static_cast<int>((ndc.x + 1) / 2 * static_cast<float>(width_));
        auto y = static_cast<int>((1 - ndc.y) / 2 * static_cast<float>(height_));
        return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    }
    const Mat4& viewProjection() const { return viewProjection_; }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int width_ = 0, height_ = 0;
    Mat4 viewProjection_;
};
