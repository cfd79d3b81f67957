#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/render/gl/ScreenshotFile.h"
#include "platform/vehicle/CarController.h"

namespace {
constexpr float kHudMargin = 16;     // pixels from the top-left corner
constexpr float kHudShadowOffset = 1;  // font units

const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* const kSceneFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uEye;
uniform vec3 uColor;
uniform vec3 uEmission;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uHaze;
uniform float uHazeDensity;
// Street lamps and the like: light falling off to nothing at each one's range.
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 light = ambient + uSunColor * max(dot(n, uTowardSun), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPosition[i] - vWorld;
        float d = length(toLight);
        float falloff = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
        light += uPointColor[i] * falloff * falloff * max(dot(n, toLight / max(d, 0.001)), 0.2);
    }
    vec3 lit = uColor * light + uEmission;
    // Per fragment: the ground is one large quad, across which a distance would not interpolate.
    float haze = 1.0 - exp(-uHazeDensity * distance(vWorld, uEye));
    fragColor = vec4(mix(lit, uHaze, haze), 1.0);
}
)";

// stb_easy_font vertices: x, y, z floats and a colour; only x and y are used.
const char* const kHudVertexShader = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
uniform vec2 uOrigin;
uniform float uScale;
void main() {
    vec2 pixel = uOrigin + aPosition * uScale;
    gl_Position = vec4(pixel.x / uScreen.x * 2.0 - 1.0, 1.0 - pixel.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kHudFragmentShader = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";
}  // namespace

Renderer::Renderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), gl_(window.gl()), sceneShader_(gl_), hudShader_(gl_) {
    std::string error;
    if (!sceneShader_.Build(window.shaderPreamble(), kSceneVertexShader, kSceneFragmentShader, error) ||
        !hudShader_.Build(window.shaderPreamble(), kHudVertexShader, kHudFragmentShader, error))
        throw std::runtime_error("Renderer: " + error);
    scene_ = {sceneShader_.Uniform("uViewProjection"), sceneShader_.Uniform("uModel"),
              sceneShader_.Uniform("uNormalMatrix"),   sceneShader_.Uniform("uColor"),
              sceneShader_.Uniform("uEye"),            sceneShader_.Uniform("uTowardSun"),
              sceneShader_.Uniform("uSunColor"),       sceneShader_.Uniform("uSkyAmbient"),
              sceneShader_.Uniform("uGroundAmbient"),  sceneShader_.Uniform("uHaze"),
              sceneShader_.Uniform("uHazeDensity"),    sceneShader_.Uniform("uEmission"),
              sceneShader_.Uniform("uPointCount"),     sceneShader_.Uniform("uPointPosition"),
              sceneShader_.Uniform("uPointColor"),     sceneShader_.Uniform("uPointRange")};
    hudUniforms_ = {hudShader_.Uniform("uScreen"), hudShader_.Uniform("uOrigin"), hudShader_.Uniform("uScale"),
                    hudShader_.Uniform("uColor")};
    for (int kind = 0; kind < kPrimitiveMeshCount; ++kind) Upload(static_cast<PrimitiveMesh>(kind));
    BuildHudBuffers();
    engine_.AddHook(*this);
}

Renderer::~Renderer() {
    engine_.RemoveHook(*this);
    auto release = [&](GpuMesh& mesh) {
        gl_.DeleteVertexArrays(1, &mesh.vertexArray);
        gl_.DeleteBuffers(1, &mesh.vertexBuffer);
        gl_.DeleteBuffers(1, &mesh.indexBuffer);
    };
    for (GpuMesh& mesh : meshes_) release(mesh);
    release(hudMesh_);
}

void Renderer::Upload(PrimitiveMesh kind) {
    MeshData data = BuildPrimitiveMesh(kind);
    GpuMesh& mesh = meshes_[static_cast<size_t>(kind)];
    gl_.GenVertexArrays(1, &mesh.vertexArray);
    gl_.BindVertexArray(mesh.vertexArray);
    gl_.GenBuffers(1, &mesh.vertexBuffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl_.GenBuffers(1, &mesh.indexBuffer);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    gl_.BindVertexArray(0);
}

void Renderer::BuildHudBuffers() {
    // OpenGL ES has no quads: each of the font's quads is two triangles of a fixed index list.
    std::vector<uint16_t> indices;
    indices.reserve(HudText::kMaxQuads * 6);
    for (int q = 0; q < HudText::kMaxQuads; ++q) {
        auto first = static_cast<uint16_t>(q * 4);
        indices.insert(indices.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
                                       static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    }
    gl_.GenVertexArrays(1, &hudMesh_.vertexArray);
    gl_.BindVertexArray(hudMesh_.vertexArray);
    gl_.GenBuffers(1, &hudMesh_.vertexBuffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, hudMesh_.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, HudText::kMaxQuads * 4 * HudText::kBytesPerVertex, nullptr, GL_DYNAMIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, HudText::kBytesPerVertex, nullptr);
    gl_.GenBuffers(1, &hudMesh_.indexBuffer);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, hudMesh_.indexBuffer);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl_.BindVertexArray(0);
}

void Renderer::OnRender() {
    int width = window_.width(), height = window_.height();
    gl_.Viewport(0, 0, width, height);
    list_.Collect(engine_, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    Color sky = list_.skyColor();
    gl_.ClearColor(sky.r, sky.g, sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list_.camera()) DrawScene(list_.viewProjection(), list_.eye(), kHazeDensity, false);
}

void Renderer::DrawMap(const Rect& screen, Vec3 centre, float metresAcross) {
    constexpr float kHeight = 150;  // metres above the centre: above every building
    int width = window_.width(), height = window_.height();
    auto x = static_cast<GLint>(screen.x), y = static_cast<GLint>(static_cast<float>(height) - screen.y - screen.height);
    auto w = static_cast<GLsizei>(screen.width), h = static_cast<GLsizei>(screen.height);
    if (w <= 0 || h <= 0 || metresAcross <= 0) return;
    // Straight down, the world's +Z at the top of the map.
    Vec3 eye = centre + Vec3{0, kHeight, 0};
    Mat4 view = Mat4::View(eye, Quat::Euler({90, 0, 0}));
    float halfX = metresAcross / 2, halfY = halfX * screen.height / screen.width;
    Mat4 projection;
    projection.at(0, 0) = 1 / halfX;
    projection.at(1, 1) = 1 / halfY;
    projection.at(2, 2) = -2 / (2 * kHeight);
    projection.at(2, 3) = -1;  // depth 0..2 * kHeight in front of the eye
    gl_.Viewport(x, y, w, h);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x, y, w, h);
    Color sky = list_.skyColor();
    gl_.ClearColor(sky.r, sky.g, sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawScene(projection * view, eye, 0, true);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, width, height);
}

void Renderer::DrawScene(const Mat4& viewProjection, Vec3 eye, float hazeDensity, bool map) {
    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    gl_.UseProgram(sceneShader_.id());
    gl_.UniformMatrix4fv(scene_.viewProjection, 1, GL_FALSE, viewProjection.data());
    Vec3 sun = list_.towardSun();
    Color sunColor = list_.sunColor();
    gl_.Uniform3f(scene_.eye, eye.x, eye.y, eye.z);
    gl_.Uniform3f(scene_.towardSun, sun.x, sun.y, sun.z);
    gl_.Uniform3f(scene_.sunColor, sunColor.r, sunColor.g, sunColor.b);
    Vec3 skyAmbient = list_.skyAmbient(), groundAmbient = list_.groundAmbient();
    Color sky = list_.skyColor();
    gl_.Uniform3f(scene_.skyAmbient, skyAmbient.x, skyAmbient.y, skyAmbient.z);
    gl_.Uniform3f(scene_.groundAmbient, groundAmbient.x, groundAmbient.y, groundAmbient.z);
    gl_.Uniform3f(scene_.haze, sky.r, sky.g, sky.b);
    gl_.Uniform1f(scene_.hazeDensity, hazeDensity);
    const auto& points = list_.pointLights();
    std::array<float, RenderList::kMaxPointLights * 3> positions{}, colors{};
    std::array<float, RenderList::kMaxPointLights> ranges{};
    for (size_t i = 0; i < points.size(); ++i) {
        positions[i * 3] = points[i].position.x;
        positions[i * 3 + 1] = points[i].position.y;
        positions[i * 3 + 2] = points[i].position.z;
        colors[i * 3] = points[i].color.r;
        colors[i * 3 + 1] = points[i].color.g;
        colors[i * 3 + 2] = points[i].color.b;
        ranges[i] = std::max(points[i].range, 0.01f);
    }
    auto count = static_cast<GLsizei>(points.size());
    gl_.Uniform1i(scene_.pointCount, count);
    if (count > 0) {
        gl_.Uniform3fv(scene_.pointPosition, count, positions.data());
        gl_.Uniform3fv(scene_.pointColor, count, colors.data());
        gl_.Uniform1fv(scene_.pointRange, count, ranges.data());
    }

    const GpuMesh* bound = nullptr;
    bool mirrored = false;
    // The meshes wind counter-clockwise about their normals in the left-handed world; the view's
    // flip to OpenGL's right-handed eye space shows their front faces clockwise.
    gl_.FrontFace(GL_CW);
    for (const DrawItem& item : list_.items()) {
        if (item.mapOnly && !map) continue;
        const GpuMesh& mesh = meshes_[static_cast<size_t>(item.mesh)];
        if (&mesh != bound) {
            gl_.BindVertexArray(mesh.vertexArray);
            bound = &mesh;
        }
        if (item.mirrored != mirrored) {
            mirrored = item.mirrored;
            gl_.FrontFace(mirrored ? GL_CCW : GL_CW);
        }
        gl_.UniformMatrix4fv(scene_.model, 1, GL_FALSE, item.model.data());
        gl_.UniformMatrix3fv(scene_.normalMatrix, 1, GL_FALSE, item.normalMatrix.data());
        gl_.Uniform3f(scene_.color, item.color.r, item.color.g, item.color.b);
        gl_.Uniform3f(scene_.emission, item.emission.r, item.emission.g, item.emission.b);
        gl_.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
    }
    gl_.BindVertexArray(0);
}

void Renderer::OnGuiEnd() {
    if (drawUi_) drawUi_();
    else if (list_.vehicle()) DrawHud();
    if (!screenshotPath_.empty()) SaveScreenshot();
    window_.Swap();
}

void Renderer::DrawHud() {
    char readout[48];
    HudText::FormatVehicleReadout(list_.vehicle()->speed, list_.vehicle()->gear(), readout);
    hud_.Layout(readout);
    int width = window_.width(), height = window_.height();
    // Readable from across the desk: a capital letter is about 1/30 of the screen's height.
    float scale = std::max(2.0f, static_cast<float>(height) / (30.0f * HudText::kLineHeight));

    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.UseProgram(hudShader_.id());
    gl_.BindVertexArray(hudMesh_.vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, hudMesh_.vertexBuffer);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, hud_.quadCount() * 4 * HudText::kBytesPerVertex, hud_.vertices());
    gl_.Uniform2f(hudUniforms_.screen, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1f(hudUniforms_.scale, scale);
    // A dark copy under the text keeps it readable over sky and road alike.
    const struct {
        float offset;
        Color color;
    } passes[] = {{kHudShadowOffset * scale, {0, 0, 0, 1}}, {0, Color::White()}};
    for (const auto& pass : passes) {
        gl_.Uniform2f(hudUniforms_.origin, kHudMargin + pass.offset, kHudMargin + pass.offset);
        gl_.Uniform4f(hudUniforms_.color, pass.color.r, pass.color.g, pass.color.b, pass.color.a);
        gl_.DrawElements(GL_TRIANGLES, hud_.quadCount() * 6, GL_UNSIGNED_SHORT, nullptr);
    }
    gl_.BindVertexArray(0);
}

void Renderer::SaveScreenshot() {
    int width = window_.width(), height = window_.height();
    screenshotPixels_.resize(static_cast<size_t>(width) * height * 4);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, screenshotPixels_.data());
    std::string error;
    if (WriteScreenshotPng(screenshotPath_, width, height, screenshotPixels_, error))
        Log::Info("Screenshot saved to " + screenshotPath_);
    else
        Log::Warning("Screenshot not saved: " + error);
    screenshotPath_.clear();
}
