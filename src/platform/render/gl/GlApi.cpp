#include "platform/render/gl/GlApi.h"

#include <SDL.h>

bool GlApi::Load(std::string& missing) {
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
