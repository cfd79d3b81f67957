#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/ScreenshotFile.h"

namespace {
constexpr float kLog2E = 1.442695f;  // the shaders' haze is exp2(-density * log2(e) * depth)

// Per instance (Instance below): the model matrix, the normal matrix, the paint colour and glow.
// Per vertex: the surface colour, whose alpha is the paint mask (1: painted and glowing; 0: its own).
// Everything that does not need the pixel is worked out here: the sky and ground ambient, the glow,
// the sun's diffuse light (the town's faces are flat, so a vertex's normal is its face's) and the
// shadow map's coordinates. The fragment stage gets the lit colour without the sun, the sun's share,
// the shadow coordinates (the shadowed variant only) and the depth for the haze: 7 or 10 values.
const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec3 aColor;
layout(location = 10) in vec3 aEmission;
layout(location = 11) in vec4 aVertexColor;
uniform mat4 uViewProjection;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vAmbientLit;
out vec3 vSunLit;
out float vDepth;
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 color = aVertexColor.rgb * mix(vec3(1.0), aColor, aVertexColor.a);
    vAmbientLit = color * mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) + aEmission * aVertexColor.a;
    vSunLit = color * uSunColor * max(dot(n, uTowardSun), 0.0);
    gl_Position = uViewProjection * world;
    // The depth is linear over a triangle, so it interpolates exactly even across the large ground.
    vDepth = gl_Position.w;
#ifdef SHADOWED
    // The sun's view is orthographic: no division needed.
    vShadow = (uShadowMatrix * world).xyz * 0.5 + 0.5 - vec3(0.0, 0.0, 0.0015);
#endif
}
)";

// The haze grows with the depth: half the colour is haze at about 300 m by day.
const char* const kSceneFragmentShader = R"(
in vec3 vAmbientLit;
in vec3 vSunLit;
in float vDepth;
uniform vec3 uHaze;
uniform float uHazeDensity;
#ifdef SHADOWED
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
    vec3 lit = vAmbientLit + vSunLit;
#ifdef SHADOWED
    // One filtered, depth-compared tap of the sun's shadow map (2 x 2 texels blended), only where
    // the sun shines on the face and inside the mapped area.
    if (vSunLit != vec3(0.0) && all(lessThan(abs(vShadow - 0.5), vec3(0.5))))
        lit = vAmbientLit + vSunLit * texture(uShadowMap, vShadow);
#endif
    fragColor = vec4(mix(lit, uHaze, 1.0 - exp2(-uHazeDensity * vDepth)), 1.0);
}
)";

// A pool of light: the plane mesh's unit square stretched to the pool, its light added to what
// lies under it, fading from the middle to nothing at the edge (and into the haze with distance).
const char* const kLightPoolVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
layout(location = 9) in vec3 aColor;
uniform mat4 uViewProjection;
uniform float uHazeDensity;
out vec2 vFromMiddle;
out vec3 vLight;
void main() {
    gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
    vFromMiddle = aPosition.xz * 2.0;
    vLight = aColor * exp2(-uHazeDensity * gl_Position.w);
}
)";

const char* const kLightPoolFragmentShader = R"(
in vec2 vFromMiddle;
in vec3 vLight;
out vec4 fragColor;
void main() {
    float falloff = max(1.0 - length(vFromMiddle), 0.0);
    fragColor = vec4(vLight * (falloff * falloff), 1.0);
}
)";

const char* const kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

const char* const kShadowFragmentShader = R"(
void main() {}
)";

}  // namespace

void Renderer::SceneShader::Build(const std::string& preamble) {
    std::string error;
    if (!program.Build(preamble.c_str(), kSceneVertexShader, kSceneFragmentShader, error))
        throw std::runtime_error("Renderer: " + error);
    viewProjection = program.Uniform("uViewProjection");
    shadowMatrix = program.Uniform("uShadowMatrix");
    shadowMap = program.Uniform("uShadowMap");
    towardSun = program.Uniform("uTowardSun");
    sunColor = program.Uniform("uSunColor");
    skyAmbient = program.Uniform("uSkyAmbient");
    groundAmbient = program.Uniform("uGroundAmbient");
    haze = program.Uniform("uHaze");
    hazeDensity = program.Uniform("uHazeDensity");
}

Renderer::Renderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), gl_(window.gl()), shadowedScene_(gl_), plainScene_(gl_), lightPoolShader_(gl_),
      shadowShader_(gl_) {
    shadowedScene_.Build(std::string(window.shaderPreamble()) + "#define SHADOWED\n");
    plainScene_.Build(window.shaderPreamble());
    std::string error;
    if (!lightPoolShader_.Build(window.shaderPreamble(), kLightPoolVertexShader, kLightPoolFragmentShader, error) ||
        !shadowShader_.Build(window.shaderPreamble(), kShadowVertexShader, kShadowFragmentShader, error))
        throw std::runtime_error("Renderer: " + error);
    lightPoolViewProjection_ = lightPoolShader_.Uniform("uViewProjection");
    lightPoolHazeDensity_ = lightPoolShader_.Uniform("uHazeDensity");
    shadowViewProjection_ = shadowShader_.Uniform("uViewProjection");
    gl_.GenBuffers(1, &instanceBuffer_);
    for (int kind = 0; kind < kPrimitiveMeshCount; ++kind) {
        // White and fully painted: the material's colour shows as it is.
        MeshData data = BuildPrimitiveMesh(static_cast<PrimitiveMesh>(kind));
        std::vector<ModelVertex> vertices;
        vertices.reserve(data.vertices.size());
        for (const MeshVertex& v : data.vertices) vertices.push_back({v.position, v.normal, Color::White()});
        Upload(vertices, std::vector<uint32_t>(data.indices.begin(), data.indices.end()));
    }
    BuildShadowMap();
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
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    gl_.DeleteTextures(1, &shadowTexture_);
}

void Renderer::BuildShadowMap() {
    gl_.GenTextures(1, &shadowTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
    // 16 bits: 6 mm steps over the map's 400 m of depth, half the memory of 24 bits and a stencil.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_SHORT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &shadowFramebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("Renderer: no shadow map on this driver; the sun casts no shadows");
        gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::Upload(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices) {
    GpuMesh& mesh = meshes_.emplace_back();
    gl_.GenVertexArrays(1, &mesh.vertexArray);
    gl_.BindVertexArray(mesh.vertexArray);
    gl_.GenBuffers(1, &mesh.vertexBuffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(),
                   GL_STATIC_DRAW);
    auto attribute = [&](GLuint location, GLint size, size_t offset) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(kVertexColorAttribute, 4, offsetof(ModelVertex, color));
    for (GLuint location = kFirstInstanceAttribute; location <= kLastInstanceAttribute; ++location) {
        gl_.EnableVertexAttribArray(location);
        gl_.VertexAttribDivisor(location, 1);
    }
    gl_.GenBuffers(1, &mesh.indexBuffer);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    // 16-bit indices where they reach every vertex: half the memory.
    if (vertices.size() <= 0xFFFF) {
        std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                       shortIndices.data(), GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_SHORT;
    } else {
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                       GL_STATIC_DRAW);
        mesh.indexType = GL_UNSIGNED_INT;
    }
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    gl_.BindVertexArray(0);
}

// Each model drawn for the first time goes to the GPU once, part by part, in the table's order.
void Renderer::UploadNewModels() {
    const auto& models = list_.models();
    for (; uploadedModels_ < models.size(); ++uploadedModels_)
        for (const ModelPart& part : models[uploadedModels_].model->parts) Upload(part.vertices, part.indices);
}

void Renderer::OnRender() {
    int width = window_.width(), height = window_.height();
    gl_.Viewport(0, 0, width, height);
    list_.Collect(engine_, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    UploadNewModels();
    Color sky = list_.skyColor();
    gl_.ClearColor(sky.r, sky.g, sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list_.camera()) DrawScene(list_.viewProjection(), kHazeDensity, false);
}

// Points the instance attributes of the bound mesh at the instances from `first` on.
void Renderer::PointInstances(size_t first) {
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto at = [&](size_t floatOffset) {
        return reinterpret_cast<const void*>((first * sizeof(Instance)) + floatOffset * sizeof(float));
    };
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint column = 0; column < 4; ++column)
        gl_.VertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) / 4 + column * 4));
    for (GLuint column = 0; column < 3; ++column)
        gl_.VertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) / 4 + column * 3));
    gl_.VertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color) / 4));
    gl_.VertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emission) / 4));
}

// One batch per mesh and winding: items[from, to) that `take` accepts, laid out bucket by bucket.
void Renderer::Batch(size_t from, size_t to, const std::function<bool(const DrawItem&)>& take,
                     std::vector<BatchRange>& batches) {
    batches.clear();
    std::vector<size_t>& counts = bucketCounts_;
    std::vector<size_t>& next = bucketNext_;
    counts.assign(static_cast<size_t>(list_.meshCount()) * 2, 0);
    next.resize(counts.size());
    auto bucket = [](const DrawItem& item) { return static_cast<size_t>(item.mesh) * 2 + (item.mirrored ? 1 : 0); };
    const auto& items = list_.items();
    for (size_t i = from; i < to; ++i)
        if (take(items[i])) ++counts[bucket(items[i])];
    size_t base = instances_.size();
    for (size_t b = 0; b < counts.size(); ++b) {
        next[b] = base;
        if (counts[b] > 0) batches.push_back({static_cast<uint32_t>(b / 2), (b % 2) == 1, base, counts[b]});
        base += counts[b];
    }
    instances_.resize(base);
    for (size_t i = from; i < to; ++i) {
        const DrawItem& item = items[i];
        if (!take(item)) continue;
        Instance& instance = instances_[next[bucket(item)]++];
        std::copy(item.model.m.begin(), item.model.m.end(), instance.model);
        std::copy(item.normalMatrix.begin(), item.normalMatrix.end(), instance.normal);
        instance.color[0] = item.color.r;
        instance.color[1] = item.color.g;
        instance.color[2] = item.color.b;
        instance.emission[0] = item.emission.r;
        instance.emission[1] = item.emission.g;
        instance.emission[2] = item.emission.b;
    }
}

void Renderer::DrawBatches(const std::vector<BatchRange>& batches) {
    for (const BatchRange& batch : batches) {
        if (batch.mesh >= meshes_.size()) continue;  // a model not uploaded yet: drawn from the next render pass
        const GpuMesh& mesh = meshes_[batch.mesh];
        gl_.BindVertexArray(mesh.vertexArray);
        PointInstances(batch.first);
        // The meshes wind counter-clockwise about their normals in the left-handed world; the view's
        // flip to OpenGL's right-handed eye space shows their front faces clockwise.
        gl_.FrontFace(batch.mirrored ? GL_CCW : GL_CW);
        gl_.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr,
                                  static_cast<GLsizei>(batch.count));
        ++drawCalls_;
    }
    gl_.BindVertexArray(0);
}

// The sun's view: a square of kShadowReach metres round a point ahead of the camera, seen along
// the light, its depth range deep enough for the tallest building.
Mat4 Renderer::ShadowViewProjection(Vec3& centre) const {
    Vec3 forward = list_.camera()->sceneObject().transform().forward();
    forward.y = 0;
    centre = list_.eye() + (forward.SqrLength() > 1e-6f ? forward.Normalized() : Vec3{}) * (kShadowReach * 0.6f);
    centre.y = 0;
    // Steady texels: the centre moves in whole texels, so shadow edges do not crawl as the van drives.
    float texel = 2 * kShadowReach / static_cast<float>(kShadowMapSize);
    centre.x = std::round(centre.x / texel) * texel;
    centre.z = std::round(centre.z / texel) * texel;
    Vec3 toward = list_.towardSun();
    Vec3 eye = centre + toward * 150.0f;
    Mat4 view = Mat4::View(eye, Quat::LookRotation(-toward, std::abs(toward.y) > 0.99f ? Vec3::Forward() : Vec3::Up()));
    return Mat4::Orthographic(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1, 400) * view;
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
    mapCentre_ = centre;
    mapReach_ = std::max(halfX, halfY) * 1.42f;
    DrawScene(projection * view, 0, true);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, width, height);
}

void Renderer::DrawScene(const Mat4& viewProjection, float hazeDensity, bool map) {
    if (!map) drawCalls_ = 0;
    instances_.clear();
    const auto& items = list_.items();
    // The view's visible items, or for the map everything under it; then shadow casters near the
    // shadowed area (culled ones too: they may shade what is seen).
    if (map) {
        Batch(0, items.size(), [&](const DrawItem& item) {
            Vec3 d = item.centre - mapCentre_;
            return std::abs(d.x) < mapReach_ + item.radius && std::abs(d.z) < mapReach_ + item.radius;
        }, sceneBatches_);
    } else {
        Batch(0, list_.visibleCount(), [](const DrawItem&) { return true; }, sceneBatches_);
    }
    Vec3 shadowCentre;
    Mat4 shadowMatrix = ShadowViewProjection(shadowCentre);
    bool shadows = !map && castShadows && shadowFramebuffer_ != 0 && list_.sunColor().r + list_.sunColor().g + list_.sunColor().b > 0.01f;
    shadowBatches_.clear();
    if (shadows)
        Batch(0, items.size(), [&](const DrawItem& item) {
            return !item.mapOnly && item.mesh != static_cast<uint32_t>(PrimitiveMesh::Plane) &&
                   Distance(item.centre, shadowCentre) < kShadowReach * 1.5f + item.radius;
        }, shadowBatches_);
    size_t firstPool = instances_.size();
    if (!map) {
        for (const LightPoolItem& pool : list_.lightPools()) {
            Instance& instance = instances_.emplace_back();
            std::copy(pool.model.m.begin(), pool.model.m.end(), instance.model);
            instance.color[0] = pool.color.r;
            instance.color[1] = pool.color.g;
            instance.color[2] = pool.color.b;
        }
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
        gl_.BufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) gl_.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());

    gl_.Enable(GL_DEPTH_TEST);
    gl_.DepthFunc(GL_LESS);
    gl_.Enable(GL_CULL_FACE);
    gl_.CullFace(GL_BACK);
    if (shadows) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        gl_.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        gl_.UseProgram(shadowShader_.id());
        gl_.UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, shadowMatrix.data());
        gl_.CullFace(GL_FRONT);  // back faces into the map: no acne on lit faces
        DrawBatches(shadowBatches_);
        gl_.CullFace(GL_BACK);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.Viewport(0, 0, window_.width(), window_.height());
    }
    UseSceneShader(shadows ? shadowedScene_ : plainScene_, viewProjection, shadowMatrix, hazeDensity);
    DrawBatches(sceneBatches_);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    if (instances_.size() > firstPool) DrawLightPools(viewProjection, firstPool, hazeDensity);
}

void Renderer::UseSceneShader(const SceneShader& shader, const Mat4& viewProjection, const Mat4& shadowMatrix,
                              float hazeDensity) {
    gl_.UseProgram(shader.program.id());
    gl_.UniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, viewProjection.data());
    if (shader.shadowMap >= 0) {
        gl_.UniformMatrix4fv(shader.shadowMatrix, 1, GL_FALSE, shadowMatrix.data());
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
        gl_.Uniform1i(shader.shadowMap, 0);
    }
    Vec3 sun = list_.towardSun();
    Color sunColor = list_.sunColor();
    gl_.Uniform3f(shader.towardSun, sun.x, sun.y, sun.z);
    gl_.Uniform3f(shader.sunColor, sunColor.r, sunColor.g, sunColor.b);
    Vec3 skyAmbient = list_.skyAmbient(), groundAmbient = list_.groundAmbient();
    Color sky = list_.skyColor();
    gl_.Uniform3f(shader.skyAmbient, skyAmbient.x, skyAmbient.y, skyAmbient.z);
    gl_.Uniform3f(shader.groundAmbient, groundAmbient.x, groundAmbient.y, groundAmbient.z);
    gl_.Uniform3f(shader.haze, sky.r, sky.g, sky.b);
    gl_.Uniform1f(shader.hazeDensity, hazeDensity * kLog2E);
}

// Added over what is drawn, without writing depth, a little in front of the ground they lie on.
void Renderer::DrawLightPools(const Mat4& viewProjection, size_t first, float hazeDensity) {
    gl_.UseProgram(lightPoolShader_.id());
    gl_.UniformMatrix4fv(lightPoolViewProjection_, 1, GL_FALSE, viewProjection.data());
    gl_.Uniform1f(lightPoolHazeDensity_, hazeDensity * kLog2E);
    gl_.DepthMask(GL_FALSE);
    gl_.DepthFunc(GL_LEQUAL);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    gl_.BlendFunc(GL_ONE, GL_ONE);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(-1, -2);
    const GpuMesh& plane = meshes_[static_cast<size_t>(PrimitiveMesh::Plane)];
    gl_.BindVertexArray(plane.vertexArray);
    PointInstances(first);
    gl_.DrawElementsInstanced(GL_TRIANGLES, plane.indexCount, plane.indexType, nullptr,
                              static_cast<GLsizei>(instances_.size() - first));
    ++drawCalls_;
    gl_.BindVertexArray(0);
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
    gl_.Disable(GL_BLEND);
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
}

void Renderer::OnGuiEnd() {
    if (drawUi_) drawUi_();
    if (!screenshotPath_.empty()) SaveScreenshot();
    window_.Swap();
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
