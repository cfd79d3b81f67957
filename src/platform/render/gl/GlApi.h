// The OpenGL functions the renderer uses, loaded through SDL from the current context. The set is
// the common part of OpenGL ES 3.0 and desktop OpenGL 3.3 core, so one renderer runs on both.
//
//   GlApi gl;
//   std::string missing;
//   if (!gl.Load(missing)) Log::Error("OpenGL lacks " + missing);
//   gl.ClearColor(0.5f, 0.7f, 0.9f, 1);
#pragma once

// Must stand before the include: gl3.h sets this macro to 1 when it is undefined and then declares
// the gl* functions themselves. With 0 the header still supplies the GL types, the constants and
// the PFNGL...PROC pointer types that the list below needs, but a direct call such as glClear(...)
// does not compile, so it cannot slip past the table.
#define GL_GLES_PROTOTYPES 0  // every call goes through the loaded table
#include <GLES3/gl3.h>

#include <string>

// One list expanded twice with different macros for X: GlApi declares a member for each row, and
// Load looks each one up. X(PFNGLCLEARPROC, Clear) becomes the member "PFNGLCLEARPROC Clear =
// nullptr;" and, in Load, a lookup of "glClear". Names therefore stand without the gl prefix,
// which Load puts in front. The type must be the one for that very function, since Load's
// reinterpret_cast checks nothing. A new row makes the function required, as Load fails without
// it. Rows before the last need their closing backslash, and a // comment inside would swallow the
// rows after it.
#define SR_GL_FUNCTIONS(X)                                                                  \
    X(PFNGLGETSTRINGPROC, GetString)                                                        \
    X(PFNGLGETERRORPROC, GetError)                                                          \
    X(PFNGLVIEWPORTPROC, Viewport)                                                          \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                      \
    X(PFNGLCLEARPROC, Clear)                                                                \
    X(PFNGLENABLEPROC, Enable)                                                              \
    X(PFNGLDISABLEPROC, Disable)                                                            \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                        \
    X(PFNGLCULLFACEPROC, CullFace)                                                          \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                        \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                        \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                        \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                  \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                  \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                          \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                  \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                  \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                    \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                        \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                      \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                          \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                          \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                        \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                        \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                        \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                        \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                        \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                      \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                                      \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                            \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                      \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                      \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                      \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                    \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                  \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                    \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                            \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                  \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                              \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                      \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                                    \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                      \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                    \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                    \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                    \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                      \
    X(PFNGLSCISSORPROC, Scissor)                                                            \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                                \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                                            \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                          \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                          \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                    \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                            \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)

// A plain table of function pointers, called like methods: gl.Clear(mask) goes through the member
// Clear. Until Load has returned true some or all members may be null, and calling a null one is
// undefined behaviour. A failed Load leaves the table partly filled, so it is not fit for use
// after that. On some platforms the addresses hold only for the context that was current during
// Load, so a new context needs a new Load. On success the missing string is left untouched.
struct GlApi {
// The null start value lets an unloaded entry be told from a loaded one. The macro is undefined
// again right after its use, so that it does not leak into the files that include this header.
#define SR_GL_MEMBER(type, name) type name = nullptr;
    // No semicolon follows because each expanded row brings its own. Members come out in list
    // order, which is also the order Load looks them up in and so decides which name is reported
    // when several are absent.
    SR_GL_FUNCTIONS(SR_GL_MEMBER)
#undef SR_GL_MEMBER

    // Needs a current context. False, with the first missing function's name, when one is absent.
    bool Load(std::string& missing);

    // The bound 2D texture read with linear filtering and its edges clamped (no wrapping round).
    void SmoothAndClamped() const;
};
