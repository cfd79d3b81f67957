// Draws UI draw lists (the retained UI, the immediate-mode GUI, the ads overlay) over the 3D
// scene with OpenGL: plain and textured quads, part-filled (horizontal, vertical, radial) and
// turned quads, ellipses, and text from the TrueType font atlas. Quads are batched until the
// picture changes; pictures are decoded (stb_image) the first time they are drawn.
// Steady frames allocate nothing.
//
//   UiRenderer ui(window, FontAtlas::Load(files.Read("fonts/DejaVuSans-Bold.ttf")));
//   ui.Draw(uiSystem.drawList());   // at the end of the GUI pass, before the buffers are swapped
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiDrawList.h"

class UiRenderer {
public:
    // Throws std::runtime_error with the driver's log when the shaders do not build.
    UiRenderer(Window& window, FontAtlas font);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const UiDrawList& list);
    // Draws the list's minimap views (screen rectangle, world centre, metres across); without it
    // they are left out.
    void SetMapDrawer(std::function<void(const Rect&, Vec3, float, const MapLine*)> drawMap) { drawMap_ = std::move(drawMap); }
    const FontAtlas& font() const { return font_; }
    // Draw calls of the last Draw.
    int drawCalls() const { return drawCalls_; }

private:
    enum class Ink { Colour, Picture, Font };
    struct Vertex {
        float x, y, u, v, localX, localY, r, g, b, a, ink, round;
    };
    void Begin();
    void AddQuad(const UiDraw& d);
    void AddRadial(const UiDraw& d);
    void AddText(const UiDrawList& list, const UiDraw& d);
    void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);
    void Use(GLuint texture);
    void Flush();
    GLuint TextureOf(const Texture& texture);

    Window& window_;
    const GlApi& gl_;
    FontAtlas font_;
    ShaderProgram shader_;
    GLint screenUniform_ = -1, textureUniform_ = -1;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0, fontTexture_ = 0, whiteTexture_ = 0;
    size_t bufferVertices_ = 0;
    GLuint bound_ = 0;
    std::vector<Vertex> vertices_;
    std::unordered_map<std::string, GLuint> pictures_;  // by asset path; 0: unreadable, drawn plain
    int drawCalls_ = 0;
    std::function<void(const Rect&, Vec3, float, const MapLine*)> drawMap_;
};
