/*
 * Turns a UI draw list into triangles in pixel coordinates, y pointing down, and draws them in
 * list order with one shader. Draw sets the GL state through Begin; shapes and text then add
 * vertices to vertices_, and Flush uploads and draws what has gathered. Use ends a batch when the
 * texture changes, while plain colour shapes read no texture and join the batch in progress. GL
 * calls go through the window's function table, so the window and its context must outlive the
 * renderer.
 */
#include "platform/render/gl/UiRenderer.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "platform/core/Log.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kRadialSegments = 48;  // for a full circle

// Maps pixels to clip space and flips y, since the UI counts rows downwards and OpenGL upwards. On
// a 1280 x 800 screen the point (320, 200) becomes (-0.5, 0.5). The attribute locations must match
// the table in the constructor.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aInk;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec2 vInk;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vInk = aInk;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vInk.x: 0 plain colour, 1 picture, 2 font (the atlas is alpha only); vInk.y: 1 for an ellipse,
// whose edge is smoothed over a pixel. The ink is the same over a shape (flat), so a plain colour,
// most of the UI's pixels, reads no texture.
const char* const kFragmentShader = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec2 vInk;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vInk.x > 0.5) {
        vec4 texel = textureLod(uTexture, vUv, 0.0);  // no mipmaps
        if (vInk.x > 1.5) color.a *= texel.r;
        else color *= texel;
    }
    if (vInk.y > 0.5) {
        float d = length(vLocal);
        color.a *= clamp((1.0 - d) / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";
}  // namespace

UiRenderer::UiRenderer(Window& window, FontAtlas font)
    : window_(window), gl_(window.gl()), font_(std::move(font)), shader_(gl_) {
    std::string error;
    // Building comes before any other GL object is made: a throw here skips the destructor, and
    // shader_ cleans up after itself as a member.
    if (!shader_.Build(window.shaderPreamble(), kVertexShader, kFragmentShader, error))
        throw std::runtime_error("UiRenderer: " + error);
    screenUniform_ = shader_.Uniform("uScreen");
    textureUniform_ = shader_.Uniform("uTexture");

    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.BindVertexArray(vertexArray_);
    gl_.GenBuffers(1, &vertexBuffer_);
    // The buffer must be bound before the attribute pointers are set, because the vertex array
    // records the buffer bound at that moment.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    struct Attribute {
        GLuint index;
        GLint size;
        size_t offset;
    };
    // The last attribute reads two floats from ink on, so round must stay right behind ink in
    // Vertex to arrive as vInk.y.
    for (Attribute a : {Attribute{0, 2, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, u)}, {2, 2, offsetof(Vertex, localX)},
                        {3, 4, offsetof(Vertex, r)}, {4, 2, offsetof(Vertex, ink)}}) {
        gl_.EnableVertexAttribArray(a.index);
        gl_.VertexAttribPointer(a.index, a.size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(a.offset));
    }
    gl_.BindVertexArray(0);

    auto makeTexture = [&](GLuint& id, GLint format, GLenum layout, int w, int h, const void* pixels) {
        gl_.GenTextures(1, &id);
        gl_.BindTexture(GL_TEXTURE_2D, id);
        // Rows are packed without padding. With OpenGL's default alignment of 4, a
        // one-byte-per-pixel atlas 510 wide would be read as 512 bytes a row and come out skewed.
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, layout, GL_UNSIGNED_BYTE, pixels);
        gl_.SmoothAndClamped();
    };
    makeTexture(fontTexture_, GL_R8, GL_RED, font_.width(), font_.height(), font_.TakeAlpha().data());
    const unsigned char white[4] = {255, 255, 255, 255};
    makeTexture(whiteTexture_, GL_RGBA8, GL_RGBA, 1, 1, white);
    vertices_.reserve(4096);
}

UiRenderer::~UiRenderer() {
    for (auto& [path, id] : pictures_)
        if (id) gl_.DeleteTextures(1, &id);
    gl_.DeleteTextures(1, &fontTexture_);
    gl_.DeleteTextures(1, &whiteTexture_);
    gl_.DeleteBuffers(1, &vertexBuffer_);
    gl_.DeleteVertexArrays(1, &vertexArray_);
}

// Looks the picture up by path and decodes it on the first request. A failed decode is stored as 0
// too, so the attempt and its warning are not repeated; callers then draw in plain colour.
// Textures that share a path share the first one's pixels.
GLuint UiRenderer::TextureOf(const Texture& texture) {
    auto it = pictures_.find(texture.path);
    if (it != pictures_.end()) return it->second;
    GLuint id = 0;
    int w = 0, h = 0, channels = 0;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(texture.encoded.data());
    // The last argument makes stb_image return four channels whatever the file holds, which the
    // GL_RGBA upload relies on.
    if (unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(texture.encoded.size()), &w, &h, &channels, 4)) {
        gl_.GenTextures(1, &id);
        gl_.BindTexture(GL_TEXTURE_2D, id);
        gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        gl_.SmoothAndClamped();
        stbi_image_free(pixels);
        bound_ = 0;
    } else {
        Log::Warning("UI: the picture '" + texture.path + "' cannot be read; drawn in plain colour");
    }
    pictures_.emplace(texture.path, id);
    return id;
}

// Sets all the state the batches depend on, and runs again after the map drawer. The array buffer
// is bound separately because a vertex array does not restore that binding, and Flush uploads
// through it. Clearing bound_ makes the next Use or Flush bind a texture again.
void UiRenderer::Begin() {
    gl_.Viewport(0, 0, window_.width(), window_.height());
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl_.UseProgram(shader_.id());
    gl_.Uniform2f(screenUniform_, static_cast<float>(window_.width()), static_cast<float>(window_.height()));
    gl_.Uniform1i(textureUniform_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vertexArray_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    bound_ = 0;
}

void UiRenderer::Draw(const UiDrawList& list) {
    drawCalls_ = 0;
    if (list.empty()) return;
    Begin();
    for (const UiDraw& d : list.draws()) {
        if (d.kind == UiDraw::Kind::Map) {
            if (!drawMap_) continue;
            // What lies before the map in the list has to be drawn now, or it would end up on top
            // of the map.
            Flush();
            drawMap_(d.rect, d.mapCentre, d.mapMetres, d.mapLine);
            Begin();  // the scene's drawing left its own state
        } else if (d.kind == UiDraw::Kind::Text) AddText(list, d);
        else if (d.fill == FillMethod::Radial && d.fillAmount < 1) AddRadial(d);
        else AddQuad(d);
    }
    Flush();
    gl_.BindVertexArray(0);
    gl_.Disable(GL_BLEND);
}

void UiRenderer::Use(GLuint texture) {
    if (texture == bound_) return;
    // The waiting vertices were added before this change of texture, so they are drawn before the
    // new one is bound.
    Flush();
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    if (bound_ == 0) {  // plain colour only: any texture does
        gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
        bound_ = whiteTexture_;
    }
    // Storage grows only when a batch outgrows it, and then to the vector's capacity, so later
    // batches rarely reallocate. The first batch, up to the 4096 vertices reserved, allocates 4096
    // x 48 = 196608 bytes.
    if (vertices_.size() > bufferVertices_) {
        bufferVertices_ = vertices_.capacity();
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferVertices_ * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    gl_.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    // Keeps the capacity, so the next batch fills the same memory.
    vertices_.clear();
}

void UiRenderer::Triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

// Cuts the rectangle, the texture coordinates and the local coordinates by the same share, so a
// part fill reveals a picture or ellipse rather than squeezing it. The local coordinates run from
// -1 to 1 over the full rectangle, and the shader takes length 1 as the ellipse's edge.
void UiRenderer::AddQuad(const UiDraw& d) {
    Ink ink = Ink::Colour;
    if (d.texture) {
        if (GLuint id = TextureOf(*d.texture)) {
            Use(id);
            ink = Ink::Picture;
        }
    }
    // Part filled from the left or from the bottom.
    Rect r = d.rect;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1, l0x = -1, l0y = -1, l1x = 1, l1y = 1;
    if (d.fill == FillMethod::Horizontal) {
        // Filled 0.25, a 200 pixel wide quad becomes 50 wide, with u ending at 0.25 and local x at
        // -0.5.
        r.width *= d.fillAmount;
        u1 = d.fillAmount;
        l1x = -1 + 2 * d.fillAmount;
    } else if (d.fill == FillMethod::Vertical) {
        // The bottom edge stays put and the top moves down. Filled 0.25, a quad at y 0 and 100
        // high starts at 75 and is 25 high, with v from 0.75 and local y from 0.5.
        r.y += r.height * (1 - d.fillAmount);
        r.height *= d.fillAmount;
        v0 = 1 - d.fillAmount;
        l0y = 1 - 2 * d.fillAmount;
    }
    // The turn is about the centre of the full rectangle, not of the filled part, so a part-filled
    // quad stays in place as its fill changes. With y pointing down, a positive angle turns
    // clockwise.
    float cx = d.rect.x + d.rect.width / 2, cy = d.rect.y + d.rect.height / 2;
    float c = std::cos(d.angle * kPi / 180), s = std::sin(d.angle * kPi / 180);
    // The index picks the gradient colour: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
    auto corner = [&](float x, float y, float u, float v, float lx, float ly, int index) {
        float dx = x - cx, dy = y - cy;
        const Color& k = d.gradient ? d.corners[index] : d.color;
        return Vertex{cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, lx, ly, k.r, k.g, k.b, k.a,
                      static_cast<float>(ink), d.round ? 1.0f : 0.0f};
    };
    Vertex tl = corner(r.x, r.y, u0, v0, l0x, l0y, 0), tr = corner(r.x + r.width, r.y, u1, v0, l1x, l0y, 1);
    Vertex br = corner(r.x + r.width, r.y + r.height, u1, v1, l1x, l1y, 2), bl = corner(r.x, r.y + r.height, u0, v1, l0x, l1y, 3);
    Triangle(tl, tr, br);
    Triangle(tl, br, bl);
}

// A fan from the centre, from twelve o'clock, clockwise or not, out to the rectangle's edge.
void UiRenderer::AddRadial(const UiDraw& d) {
    Ink ink = Ink::Colour;
    if (d.texture)
        if (GLuint id = TextureOf(*d.texture)) Use(id), ink = Ink::Picture;
    const Rect& r = d.rect;
    float hw = r.width / 2, hh = r.height / 2, cx = r.x + hw, cy = r.y + hh;
    // Maps local coordinates (-1 to 1) to pixels and to texture coordinates (0 to 1), so the
    // picture stays fixed while the fan sweeps over it.
    auto at = [&](float lx, float ly) {
        return Vertex{cx + lx * hw, cy + ly * hh, (lx + 1) / 2, (ly + 1) / 2, lx, ly, d.color.r, d.color.g, d.color.b,
                      d.color.a, static_cast<float>(ink), d.round ? 1.0f : 0.0f};
    };
    auto edge = [&](float angle) {  // radians from twelve o'clock, clockwise
        float dx = std::sin(angle), dy = -std::cos(angle);
        // At 45 degrees both parts are about 0.707, so t is about 1.414 and the point lands on the
        // corner (1, -1). The larger part is never below about 0.707, so this cannot divide by
        // zero.
        float t = 1 / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        return at(dx * t, dy * t);
    };
    // Half a circle takes 24 segments and a sweep of pi. An empty fill still gets one segment,
    // which keeps the division below valid and yields a triangle without area.
    int segments = std::max(1, static_cast<int>(std::ceil(kRadialSegments * d.fillAmount)));
    float sweep = 2 * kPi * d.fillAmount * (d.clockwise ? 1 : -1);
    Vertex centre = at(0, 0), previous = edge(0);
    for (int i = 1; i <= segments; ++i) {
        Vertex next = edge(sweep * static_cast<float>(i) / static_cast<float>(segments));
        Triangle(centre, previous, next);
        previous = next;
    }
}

// Selects the atlas once for the whole text, then turns each glyph the layout hands over into two
// triangles. Local coordinates and the round flag are 0, so the shader's ellipse test leaves
// glyphs alone.
void UiRenderer::AddText(const UiDrawList& list, const UiDraw& d) {
    Use(fontTexture_);
    font_.Layout(list.TextOf(d), d.fontSize, d.rect, d.align, [&](const FontAtlas::Glyph& g) {
        auto v = [&](float x, float y, float u, float vv) {
            return Vertex{x, y, u, vv, 0, 0, d.color.r, d.color.g, d.color.b, d.color.a, static_cast<float>(Ink::Font), 0};
        };
        const Rect& q = g.quad;
        Vertex tl = v(q.x, q.y, g.u0, g.v0), tr = v(q.x + q.width, q.y, g.u1, g.v0);
        Vertex br = v(q.x + q.width, q.y + q.height, g.u1, g.v1), bl = v(q.x, q.y + q.height, g.u0, g.v1);
        Triangle(tl, tr, br);
        Triangle(tl, br, bl);
    });
}
