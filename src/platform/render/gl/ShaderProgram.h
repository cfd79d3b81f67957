// A linked vertex and fragment shader pair. The sources start after the version line, which the
// window's preamble supplies, so the same text builds for OpenGL ES 3.0 and OpenGL 3.3 core.
#pragma once

#include <string>

#include "platform/render/gl/GlApi.h"

class ShaderProgram {
public:
    explicit ShaderProgram(const GlApi& gl) : gl_(gl) {}
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False, with the compiler's or linker's log in `error`, when the shaders do not build.
    bool Build(const char* preamble, const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

private:
    GLuint Compile(GLenum stage, const char* preamble, const char* source, std::string& error);

    const GlApi& gl_;
    GLuint program_ = 0;
};
