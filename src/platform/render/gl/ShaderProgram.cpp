/*
 * Compiles a vertex and a fragment shader and links them into the one program object the class
 * owns. Build runs Compile for both stages, deletes the shaders after the link and keeps the
 * program only if the link succeeded. After a failed Build program_ is 0.
 */
#include "platform/render/gl/ShaderProgram.h"

ShaderProgram::~ShaderProgram() {
    if (program_) gl_.DeleteProgram(program_);
}

// Passes the preamble as the first of two strings, because a #version line must open the shader.
// The caller owns the returned shader; 0 means failure, with the log in error.
GLuint ShaderProgram::Compile(GLenum stage, const char* preamble, const char* source, std::string& error) {
    GLuint shader = gl_.CreateShader(stage);
    const char* parts[] = {preamble, source};
    gl_.ShaderSource(shader, 2, parts, nullptr);
    gl_.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    gl_.DeleteShader(shader);
    return 0;
}

bool ShaderProgram::Build(const char* preamble, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    if (program_) gl_.DeleteProgram(program_);
    program_ = 0;
    GLuint vertex = Compile(GL_VERTEX_SHADER, preamble, vertexSource, error);
    // A failed vertex stage skips this one, so its log stays in error.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, preamble, fragmentSource, error) : 0;
    if (!fragment) {
        if (vertex) gl_.DeleteShader(vertex);
        return false;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vertex);
    gl_.AttachShader(program_, fragment);
    gl_.LinkProgram(program_);
    gl_.DeleteShader(vertex);  // freed with the program
    gl_.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    gl_.DeleteProgram(program_);
    program_ = 0;
    return false;
}
