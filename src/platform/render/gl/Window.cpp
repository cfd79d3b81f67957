#include "platform/render/gl/Window.h"

#include <SDL.h>

#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace {
void RequestProfile(GlProfile profile, int samples) {
    SDL_GL_ResetAttributes();
    bool es = profile == GlProfile::Es30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

const char* ProfileName(GlProfile profile) {
    return profile == GlProfile::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view driverName = driver ? driver : "";
    if (!options.allowOffscreen && (driverName == "offscreen" || driverName == "dummy")) {
        Log::Warning("No window: no display (SDL's video driver is '" + std::string(driverName) + "')");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // No high-density drawable: window units stay pixels, as mouse and touch positions are.
    Uint32 flags = SDL_WINDOW_OPENGL | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    std::string failures;
    // Anti-aliased with four samples where the display offers it, else without.
    for (auto [profile, samples] : {std::pair{GlProfile::Es30, 4}, std::pair{GlProfile::Es30, 0},
                                    std::pair{GlProfile::Core33, 4}, std::pair{GlProfile::Core33, 0}}) {
        if (options.profile && profile != *options.profile) continue;
        RequestProfile(profile, samples);
        // Some drivers fix the profile when the window is made, so each attempt gets its own.
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              options.width, options.height, flags);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        GlApi gl;
        std::string missing;
        if (context && gl.Load(missing)) {
            SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
            const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
            Log::Info(std::string("Window: ") + ProfileName(profile) + " on " + (renderer ? renderer : "an unnamed GPU") +
                      " (" + std::string(driverName) + ")" + (samples > 0 ? ", anti-aliased" : ""));
            return std::unique_ptr<Window>(new Window(window, context, profile, gl));
        }
        failures += std::string(failures.empty() ? "" : "; ") + ProfileName(profile) + ": " +
                    (context ? "no " + missing : std::string(SDL_GetError()));
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
    Log::Warning("No window: " + failures);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

const char* Window::shaderPreamble() const {
    return profile_ == GlProfile::Es30 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }
