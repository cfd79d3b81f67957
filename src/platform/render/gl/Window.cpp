/*
 * Opens an SDL window with an OpenGL context and owns both until destruction. Open tries OpenGL ES
 * 3.0 and then 3.3 core, unless the options name one profile, and makes each try through Attempt
 * on a hidden window. For the first profile that works it also tries a multisampled window, keeps
 * one of the two, shows it and hands its handles to the Window. SDL's video subsystem is started
 * once per Open and stopped on each failure path or by the destructor.
 */
#include "platform/render/gl/Window.h"

#include <SDL.h>

#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace {
// SDL keeps these attributes globally and reads them when a window and context are created, so
// this must run before each attempt. The reset drops what an earlier attempt asked for.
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

// Mesa's llvmpipe and softpipe, and other drivers that rasterise on the processor.
bool IsSoftwareRenderer(std::string_view renderer) {
    return renderer.find("llvmpipe") != renderer.npos || renderer.find("softpipe") != renderer.npos ||
           renderer.find("Software") != renderer.npos;
}

// A hidden window with a current context of one profile and sample count, or why there is none.
// Some drivers fix the profile when the window is made, so each attempt gets its own window.
struct Attempt {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlApi gl;
    std::string renderer;
    int samples = 0;

    static std::optional<Attempt> Make(const WindowOptions& options, Uint32 flags, GlProfile profile, int samples,
                                       std::string& failure) {
        RequestProfile(profile, samples);
        Attempt a;
        a.samples = samples;
        a.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags | SDL_WINDOW_HIDDEN);
        a.context = a.window ? SDL_GL_CreateContext(a.window) : nullptr;
        std::string missing;
        // Creating the context also makes it current, which loading the functions and asking for
        // the renderer's name need.
        if (a.context && a.gl.Load(missing)) {
            const auto* name = reinterpret_cast<const char*>(a.gl.GetString(GL_RENDERER));
            a.renderer = name ? name : "an unnamed GPU";
            return a;
        }
        // The reason is taken before Close, whose SDL calls could replace the error text. A
        // context without a needed function counts as a failure like no context at all.
        failure = a.context ? "no " + missing : std::string(SDL_GetError());
        a.Close();
        return std::nullopt;
    }
    void Close() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("No window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL picks its driver during initialisation, so the check for a missing display can only come
    // after it.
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
    for (GlProfile profile : {GlProfile::Es30, GlProfile::Core33}) {
        if (options.profile && profile != *options.profile) continue;
        std::string missing;
        // The attempt without multisampling comes first: it shows whether the profile works at all
        // and names the renderer, which decides whether to try four samples.
        std::optional<Attempt> plain = Attempt::Make(options, flags, profile, 0, missing);
        if (!plain) {
            failures += std::string(failures.empty() ? "" : "; ") + ProfileName(profile) + ": " + missing;
            continue;
        }
        // Anti-aliased with four samples where the display offers it. Not on a software renderer:
        // there the multisampled buffers cost 32 MB at 1280 x 800 and more than double the frame,
        // where a phone's GPU resolves the samples in its tile memory.
        const bool software = IsSoftwareRenderer(plain->renderer);
        std::optional<Attempt> chosen = software ? std::nullopt : Attempt::Make(options, flags, profile, 4, missing);
        if (chosen) {
            // The multisampled context is the current one by now, so closing the plain one leaves
            // it in use.
            plain->Close();
        } else {
            chosen = plain;
            // The failed multisampled attempt may have made its own context current and then
            // deleted it, so the plain context has to be made current again before the swap
            // interval is set and drawing starts.
            SDL_GL_MakeCurrent(chosen->window, chosen->context);
        }
        SDL_ShowWindow(chosen->window);
        // Applies to the current context, hence after the choice is settled.
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        Log::Info(std::string("Window: ") + ProfileName(profile) + " on " + chosen->renderer + " (" +
                  std::string(driverName) + ")" +
                  (chosen->samples > 0 ? ", anti-aliased" : software ? ", no multisampling on a software renderer" : ""));
        // The Window takes over the window and context, so the chosen attempt is not closed. The
        // constructor is private, which rules out std::make_unique.
        return std::unique_ptr<Window>(new Window(chosen->window, chosen->context, profile, chosen->gl));
    }
    Log::Warning("No window: " + failures);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Window::~Window() {
    // Reverse order of creation: the context goes before its window, and the video subsystem last.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks SDL on each call instead of storing the size, so a resize needs no event handling here.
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

// The version line must be the first thing in a shader. ES gives fragment shaders no default float
// precision, so that profile also needs the precision line.
const char* Window::shaderPreamble() const {
    return profile_ == GlProfile::Es30 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }
