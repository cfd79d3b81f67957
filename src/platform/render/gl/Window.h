// The desktop window: an SDL2 window with an OpenGL context, OpenGL ES 3.0 where the driver offers
// it (the profile phones run), else desktop OpenGL 3.3 core. The renderer's shaders are written
// once; shaderPreamble() gives the version line and defaults the profile needs.
//
//   auto window = Window::Open();  // 1280 x 800, resizable
//   if (!window) { /* no display: play headless */ }
//   Renderer renderer(engine, *window);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl/GlApi.h"

struct SDL_Window;

enum class GlProfile { Es30, Core33 };

struct WindowOptions {
    std::string title = "Shuttle Run";
    int width = 1280;
    int height = 800;
    bool resizable = true;
    bool vsync = true;
    std::optional<GlProfile> profile;  // empty: OpenGL ES 3.0 where offered, else 3.3 core
    // SDL's offscreen driver draws with no display at all: right for tests and screenshots, not
    // for a player, so by default it counts as no display.
    bool allowOffscreen = false;
};

class Window {
public:
    // nullptr, with one warning saying why, when there is no display or no usable OpenGL.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of what is drawn, in pixels; follows the window when the player resizes it.
    int width() const;
    int height() const;
    GlProfile profile() const { return profile_; }
    const char* shaderPreamble() const;
    const GlApi& gl() const { return gl_; }
    SDL_Window* sdlWindow() const { return window_; }

    void Swap();

private:
    Window(SDL_Window* window, void* context, GlProfile profile, const GlApi& gl)
        : window_(window), context_(context), profile_(profile), gl_(gl) {}

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    GlProfile profile_;
    GlApi gl_;
};
