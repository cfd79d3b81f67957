/*
 * Fills the GlApi table by asking SDL for each listed function, and sets how a bound 2D texture is
 * sampled. Load must have succeeded before SmoothAndClamped, which calls through the table.
 */
#include "platform/render/gl/GlApi.h"

#include <SDL.h>

bool GlApi::Load(std::string& missing) {
// Stopping at the first absence leaves earlier members filled and later ones as they were.
#define SR_GL_LOAD(type, name)                                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));           \
    if (!name) {                                                                \
        missing = "gl" #name;                                                   \
        return false;                                                           \
    }
    SR_GL_FUNCTIONS(SR_GL_LOAD)
#undef SR_GL_LOAD
    return true;
}

void GlApi::SmoothAndClamped() const {
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
