#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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
uniform float uGlow;  // 1 for the view, 0 for the minimap's daylight picture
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
    vAmbientLit = color * mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) + aEmission * (aVertexColor.a * uGlow);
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

// The minimap: points in the world's X and Z (the picture's unit square placed by uOrigin and uSize,
// or the line's points as they are), seen from above.
const char* const kMapVertexShader = R"(
layout(location = 0) in vec2 aPosition;
uniform mat4 uViewProjection;
uniform vec2 uOrigin;
uniform float uSize;
out vec2 vPicture;
void main() {
    vec2 world = uOrigin + aPosition * uSize;
    vPicture = aPosition;
    gl_Position = uViewProjection * vec4(world.x, 0.0, world.y, 1.0);
}
)";

const char* const kMapPictureFragmentShader = R"(
in vec2 vPicture;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vPicture); }
)";

const char* const kMapLineFragmentShader = R"(
in vec2 vPicture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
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
    glow = program.Uniform("uGlow");
}

Renderer::Renderer(Engine& engine, Window& window)
    : engine_(engine), window_(window), gl_(window.gl()), shadowedScene_(gl_), plainScene_(gl_), lightPoolShader_(gl_),
      mapPictureShader_(gl_), mapLineShader_(gl_), shadowShader_(gl_) {
    shadowedScene_.Build(std::string(window.shaderPreamble()) + "#define SHADOWED\n");
    plainScene_.Build(window.shaderPreamble());
    std::string error;
    if (!lightPoolShader_.Build(window.shaderPreamble(), kLightPoolVertexShader, kLightPoolFragmentShader, error) ||
        !mapPictureShader_.Build(window.shaderPreamble(), kMapVertexShader, kMapPictureFragmentShader, error) ||
        !mapLineShader_.Build(window.shaderPreamble(), kMapVertexShader, kMapLineFragmentShader, error) ||
        !shadowShader_.Build(window.shaderPreamble(), kShadowVertexShader, kShadowFragmentShader, error))
        throw std::runtime_error("Renderer: " + error);
    auto mapUniforms = [](const ShaderProgram& shader) {
        return MapUniforms{shader.Uniform("uViewProjection"), shader.Uniform("uOrigin"), shader.Uniform("uSize"),
                           shader.Uniform("uPicture"), shader.Uniform("uColor")};
    };
    mapPictureUniforms_ = mapUniforms(mapPictureShader_);
    mapLineUniforms_ = mapUniforms(mapLineShader_);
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
    if (!BuildShadowMap(kShadowMapSize, shadowTexture_, shadowFramebuffer_) ||
        !BuildShadowMap(kShadowMapSize, sceneryShadowTexture_, sceneryShadowFramebuffer_))
        Log::Warning("Renderer: no shadow map on this driver; the sun casts no shadows");
    BuildMapPicture();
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
    release(mapSquare_);
    release(mapLine_);
    gl_.DeleteFramebuffers(1, &mapFramebuffer_);
    gl_.DeleteRenderbuffers(1, &mapDepth_);
    gl_.DeleteFramebuffers(1, &sceneFramebuffer_);
    gl_.DeleteRenderbuffers(1, &sceneColor_);
    gl_.DeleteRenderbuffers(1, &sceneDepth_);
    gl_.DeleteTextures(1, &mapTexture_);
    gl_.DeleteBuffers(1, &instanceBuffer_);
    gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
    gl_.DeleteTextures(1, &shadowTexture_);
    gl_.DeleteFramebuffers(1, &sceneryShadowFramebuffer_);
    gl_.DeleteTextures(1, &sceneryShadowTexture_);
}

bool Renderer::BuildShadowMap(int size, GLuint& texture, GLuint& framebuffer) {
    gl_.GenTextures(1, &texture);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    // 16 bits: 6 mm steps over the map's 400 m of depth, half the memory of 24 bits and a stencil.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    gl_.SmoothAndClamped();
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl_.GenFramebuffers(1, &framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    gl_.DrawBuffers(1, &none);
    gl_.ReadBuffer(GL_NONE);
    bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        gl_.DeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    return complete;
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
    for (; uploadedModels_ < models.size(); ++uploadedModels_) {
        Model& model = *models[uploadedModels_].model;
        for (const ModelPart& part : model.parts) Upload(part.vertices, part.indices);
        model.ReleaseGeometry();  // drawn from the GPU's copy from now on
    }
}

void Renderer::OnRender() {
    int width = window_.width(), height = window_.height();
    float scale = std::clamp(renderScale, 0.25f, 1.0f);
    bool scaled = scale < 1 && width > 0 && height > 0;
    sceneWidth_ = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))) : width;
    sceneHeight_ = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))) : height;
    if (scaled) UseSceneTarget(sceneWidth_, sceneHeight_);
    gl_.Viewport(0, 0, sceneWidth_, sceneHeight_);
    list_.Collect(engine_, height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f);
    UploadNewModels();
    Color sky = list_.skyColor();
    gl_.ClearColor(sky.r, sky.g, sky.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (list_.camera()) DrawScene(list_.viewProjection(), Pass::View);
    if (!scaled) return;
    // Stretched to the window; the UI then draws over it at the window's resolution.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
}

void Renderer::UseSceneTarget(int width, int height) {
    if (width != targetWidth_ || height != targetHeight_) {
        if (!sceneFramebuffer_) {
            gl_.GenFramebuffers(1, &sceneFramebuffer_);
            gl_.GenRenderbuffers(1, &sceneColor_);
            gl_.GenRenderbuffers(1, &sceneDepth_);
        }
        gl_.BindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        targetWidth_ = width;
        targetHeight_ = height;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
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
        instance.distance = (item.centre - list_.eye()).SqrLength();
    }
}

// The view's opaque batches near to far, so the depth test rejects what they hide before it is
// shaded: solids by their nearest instance, each batch's instances nearest first; the flat
// pieces (the plane mesh: the ground, pavements, roads, their markings) after every solid, as
// whatever stands on them hides them, the highest first, so each layer hides the ones under it.
void Renderer::OrderNearToFar(std::vector<BatchRange>& batches) {
    constexpr auto kPlane = static_cast<uint32_t>(PrimitiveMesh::Plane);
    for (BatchRange& batch : batches) {
        auto first = instances_.begin() + static_cast<std::ptrdiff_t>(batch.first);
        auto last = first + static_cast<std::ptrdiff_t>(batch.count);
        if (batch.mesh == kPlane)
            std::sort(first, last, [](const Instance& a, const Instance& b) { return a.model[13] > b.model[13]; });
        else
            std::sort(first, last, [](const Instance& a, const Instance& b) { return a.distance < b.distance; });
        batch.nearest = batch.mesh == kPlane ? std::numeric_limits<float>::max() : first->distance;
    }
    std::sort(batches.begin(), batches.end(),
              [](const BatchRange& a, const BatchRange& b) { return a.nearest < b.nearest; });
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

namespace {
// The sun's view turned so that its X and Y run across the shadow maps.
Quat SunRotation(Vec3 towardSun) {
    return Quat::LookRotation(-towardSun, std::abs(towardSun.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
}

// A square of a shadow map on its plane across the light; along the light nothing outside it can
// shade what is inside.
struct SunSquare {
    SunSquare(Vec3 towardSun, Vec3 centre_, float reach_) : centre(centre_), reach(reach_) {
        Quat rotation = SunRotation(towardSun);
        across = rotation * Vec3::Right();
        up = rotation * Vec3::Up();
    }
    bool Holds(Vec3 point, float radius) const {
        Vec3 d = point - centre;
        return std::abs(Dot(d, across)) <= reach - radius && std::abs(Dot(d, up)) <= reach - radius;
    }
    bool Reaches(const DrawItem& item) const { return Holds(item.centre, -item.radius); }
    Vec3 centre, across, up;
    float reach;
};

bool CastsShadow(const DrawItem& item) {
    return item.castsShadow && !item.mapOnly && !item.overScene && item.mesh != static_cast<uint32_t>(PrimitiveMesh::Plane);
}

}  // namespace

Vec3 Renderer::AheadOfCamera(float ahead) const {
    Vec3 forward = list_.camera()->sceneObject().transform().forward();
    forward.y = 0;
    Vec3 point = list_.eye() + (forward.SqrLength() > 1e-6f ? forward.Normalized() : Vec3{}) * ahead;
    point.y = 0;
    return point;
}

bool Renderer::UpdateShadowCache() {
    Vec3 toward = list_.towardSun();
    // The shadowed area must lie inside the cached one.
    SunSquare cached(cachedTowardSun_, shadowCacheCentre_, kShadowCacheReach);
    if (shadowCacheDrawn_ && cachedCastersKey_ == list_.castersKey() &&
        Dot(toward, cachedTowardSun_) >= std::cos(kShadowCacheSunStep * kDegToRad) &&
        cached.Holds(AheadOfCamera(kShadowReach * 0.6f), kShadowReach))
        return false;
    // Centred a little further ahead than needed: driving on, the camera stays in it longer.
    cachedTowardSun_ = toward;
    shadowCacheCentre_ = AheadOfCamera(kShadowReach * 0.6f + (kShadowCacheReach - kShadowReach) / 2);
    // The sun's view of the cached square, deep enough for the tallest building, its centre in
    // whole texels, so shadow edges keep their place from one drawing to the next.
    float texel = 2 * kShadowCacheReach / static_cast<float>(kShadowMapSize);
    shadowCacheCentre_.x = std::round(shadowCacheCentre_.x / texel) * texel;
    shadowCacheCentre_.z = std::round(shadowCacheCentre_.z / texel) * texel;
    Mat4 view = Mat4::View(shadowCacheCentre_ + toward * 150.0f, SunRotation(toward));
    shadowView_ = Mat4::Orthographic(-kShadowCacheReach, kShadowCacheReach, -kShadowCacheReach, kShadowCacheReach, 1, 400) * view;
    cachedCastersKey_ = list_.castersKey();
    shadowCacheDrawn_ = true;
    ++shadowCacheDrawings_;
    return true;
}

void Renderer::DrawShadows(GLuint framebuffer, const std::vector<BatchRange>& batches) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl_.Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    gl_.DepthMask(GL_TRUE);
    gl_.UseProgram(shadowShader_.id());
    gl_.UniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, shadowView_.data());
    gl_.CullFace(GL_FRONT);  // back faces into the map: no acne on lit faces
    DrawBatches(batches);
    gl_.CullFace(GL_BACK);
}

namespace {
constexpr float kMapHeight = 150;  // metres above the map's centre: above every building
// Straight down on `centre`, the world's +Z at the top, `halfX` and `halfZ` metres each way.
Mat4 TopDown(Vec3 centre, float halfX, float halfZ) {
    Mat4 view = Mat4::View(centre + Vec3{0, kMapHeight, 0}, Quat::Euler({90, 0, 0}));
    Mat4 projection;
    projection.at(0, 0) = 1 / halfX;
    projection.at(1, 1) = 1 / halfZ;
    projection.at(2, 2) = -1 / kMapHeight;
    projection.at(2, 3) = -1;  // depth 0..2 * kMapHeight in front of the eye
    return projection * view;
}
}  // namespace

void Renderer::BuildMapPicture() {
    gl_.GenTextures(1, &mapTexture_);
    gl_.BindTexture(GL_TEXTURE_2D, mapTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMapPictureSize, kMapPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.SmoothAndClamped();
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    gl_.GenFramebuffers(1, &mapFramebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, mapFramebuffer_);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mapTexture_, 0);
    gl_.GenRenderbuffers(1, &mapDepth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, mapDepth_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kMapPictureSize, kMapPictureSize);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mapDepth_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture's corners as a unit square; the shader places it over the world.
    const float square[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    gl_.GenVertexArrays(1, &mapSquare_.vertexArray);
    gl_.BindVertexArray(mapSquare_.vertexArray);
    gl_.GenBuffers(1, &mapSquare_.vertexBuffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mapSquare_.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, sizeof square, square, GL_STATIC_DRAW);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_.GenVertexArrays(1, &mapLine_.vertexArray);
    gl_.BindVertexArray(mapLine_.vertexArray);
    gl_.GenBuffers(1, &mapLine_.vertexBuffer);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mapLine_.vertexBuffer);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_.BindVertexArray(0);
}

// The town seen from straight above into the map's picture, square over everything that is not a
// marker, in a fixed daylight (no glow, no haze), so the map reads the same by day and by night.
void Renderer::DrawMapPicture() {
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const DrawItem& item : list_.items()) {
        if (item.mapMarker || item.mapOnly) continue;
        minX = std::min(minX, item.centre.x - item.radius);
        maxX = std::max(maxX, item.centre.x + item.radius);
        minZ = std::min(minZ, item.centre.z - item.radius);
        maxZ = std::max(maxZ, item.centre.z + item.radius);
    }
    if (minX > maxX) minX = maxX = minZ = maxZ = 0;
    mapPictureSize_ = std::max({maxX - minX, maxZ - minZ, 1.0f});
    mapPictureOrigin_ = {(minX + maxX - mapPictureSize_) / 2, 0, (minZ + maxZ - mapPictureSize_) / 2};
    Vec3 centre = mapPictureOrigin_ + Vec3{mapPictureSize_ / 2, 0, mapPictureSize_ / 2};
    gl_.BindFramebuffer(GL_FRAMEBUFFER, mapFramebuffer_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        gl_.Viewport(0, 0, kMapPictureSize, kMapPictureSize);
        gl_.ClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1);
        gl_.DepthMask(GL_TRUE);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawScene(TopDown(centre, mapPictureSize_ / 2, mapPictureSize_ / 2), Pass::MapPicture);
    } else {
        Log::Warning("Renderer: no picture for the minimap on this driver");
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    mapKey_ = list_.sceneryKey();
    mapDrawn_ = true;
}

void Renderer::SetMapLine(std::span<const Vec3> points, Color color, float widthMetres) {
    mapLineColor_ = color;
    std::vector<float> strip;  // two triangles a segment, in the world's X and Z
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 a = points[i], b = points[i + 1];
        Vec3 along{b.x - a.x, 0, b.z - a.z};
        if (along.SqrLength() < 1e-8f) continue;
        along = along.Normalized() * (widthMetres / 2);
        Vec3 side{-along.z, 0, along.x};
        // Each end reaches half a width on, so the corners between segments close.
        Vec3 p0 = a - along - side, p1 = a - along + side, p2 = b + along + side, p3 = b + along - side;
        strip.insert(strip.end(), {p0.x, p0.z, p1.x, p1.z, p2.x, p2.z, p0.x, p0.z, p2.x, p2.z, p3.x, p3.z});
    }
    mapLineVertices_ = static_cast<GLsizei>(strip.size() / 2);
    gl_.BindBuffer(GL_ARRAY_BUFFER, mapLine_.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip.size() * sizeof(float)), strip.data(), GL_STATIC_DRAW);
}

void Renderer::DrawMap(const Rect& screen, Vec3 centre, float metresAcross) {
    int width = window_.width(), height = window_.height();
    auto x = static_cast<GLint>(screen.x), y = static_cast<GLint>(static_cast<float>(height) - screen.y - screen.height);
    auto w = static_cast<GLsizei>(screen.width), h = static_cast<GLsizei>(screen.height);
    if (w <= 0 || h <= 0 || metresAcross <= 0) return;
    if (!mapDrawn_ || mapKey_ != list_.sceneryKey()) DrawMapPicture();
    float halfX = metresAcross / 2, halfZ = halfX * screen.height / screen.width;
    Mat4 viewProjection = TopDown(centre, halfX, halfZ);
    gl_.Viewport(x, y, w, h);
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x, y, w, h);
    gl_.ClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1);
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    // The town's picture (opaque: no blending), then the line over it, then the markers where they are now.
    gl_.Disable(GL_BLEND);
    gl_.UseProgram(mapPictureShader_.id());
    gl_.UniformMatrix4fv(mapPictureUniforms_.viewProjection, 1, GL_FALSE, viewProjection.data());
    gl_.Uniform2f(mapPictureUniforms_.origin, mapPictureOrigin_.x, mapPictureOrigin_.z);
    gl_.Uniform1f(mapPictureUniforms_.size, mapPictureSize_);
    gl_.Uniform1i(mapPictureUniforms_.picture, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, mapTexture_);
    gl_.BindVertexArray(mapSquare_.vertexArray);
    gl_.DrawArrays(GL_TRIANGLES, 0, 6);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    if (mapLineVertices_ > 0) {
        gl_.UseProgram(mapLineShader_.id());
        gl_.UniformMatrix4fv(mapLineUniforms_.viewProjection, 1, GL_FALSE, viewProjection.data());
        gl_.Uniform2f(mapLineUniforms_.origin, 0, 0);
        gl_.Uniform1f(mapLineUniforms_.size, 1);
        gl_.Uniform4f(mapLineUniforms_.color, mapLineColor_.r, mapLineColor_.g, mapLineColor_.b, mapLineColor_.a);
        gl_.Enable(GL_BLEND);
        gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl_.BindVertexArray(mapLine_.vertexArray);
        gl_.DrawArrays(GL_TRIANGLES, 0, mapLineVertices_);
        gl_.Disable(GL_BLEND);
    }
    gl_.BindVertexArray(0);
    mapCentre_ = centre;
    mapReach_ = std::max(halfX, halfZ) * 1.42f;
    mapPixel_ = metresAcross / screen.width;
    DrawScene(viewProjection, Pass::MapMarkers);
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Viewport(0, 0, width, height);
}

void Renderer::DrawScene(const Mat4& viewProjection, Pass pass) {
    if (pass == Pass::View) drawCalls_ = 0;
    instances_.clear();
    const auto& items = list_.items();
    // The view's visible items, the scenery for the map's picture, or the markers under the map;
    // then, for the view, the shadow casters near the shadowed area (culled ones too: they may
    // shade what is seen).
    overSceneBatches_.clear();
    if (pass == Pass::View) {
        Batch(0, list_.visibleCount(), [](const DrawItem& item) { return !item.overScene; }, sceneBatches_);
        OrderNearToFar(sceneBatches_);
        Batch(0, list_.visibleCount(), [](const DrawItem& item) { return item.overScene; }, overSceneBatches_);
    } else if (pass == Pass::MapPicture) {
        Batch(0, items.size(), [](const DrawItem& item) { return !item.mapMarker && !item.mapOnly && !item.overScene; },
              sceneBatches_);
    } else {
        Batch(0, items.size(), [&](const DrawItem& item) {
            Vec3 d = item.centre - mapCentre_;
            // A marker's cockpit is hidden under its roof, and what is under a map pixel seen from above
            // (a wheel, a walker) does not show.
            return (item.mapMarker || item.mapOnly) && !item.interior && item.mapRadius >= mapPixel_ &&
                   std::abs(d.x) < mapReach_ + item.radius && std::abs(d.z) < mapReach_ + item.radius;
        }, sceneBatches_);
    }
    bool map = pass != Pass::View;
    bool shadows = !map && castShadows && shadowFramebuffer_ != 0 && sceneryShadowFramebuffer_ != 0 &&
                   list_.sunColor().r + list_.sunColor().g + list_.sunColor().b > 0.01f;
    // The scenery's casters only when its cached map is drawn again (the map markers are what
    // moves); what moves every frame, culled ones too: they may shade what is seen.
    bool drawCache = shadows && UpdateShadowCache();
    shadowBatches_.clear();
    movingShadowBatches_.clear();
    if (shadows) {
        SunSquare square(cachedTowardSun_, shadowCacheCentre_, kShadowCacheReach);
        if (drawCache)
            Batch(0, items.size(), [&](const DrawItem& item) { return !item.mapMarker && CastsShadow(item) && square.Reaches(item); },
                  shadowBatches_);
        Batch(0, items.size(), [&](const DrawItem& item) { return item.mapMarker && CastsShadow(item) && square.Reaches(item); },
              movingShadowBatches_);
    }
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
        if (drawCache) {
            gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneryShadowFramebuffer_);
            gl_.DepthMask(GL_TRUE);
            gl_.Clear(GL_DEPTH_BUFFER_BIT);
            DrawShadows(sceneryShadowFramebuffer_, shadowBatches_);
        }
        // The scenery's shadows copied (a plain copy of the same format), then what moves over them.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, sceneryShadowFramebuffer_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
        gl_.BlitFramebuffer(0, 0, kShadowMapSize, kShadowMapSize, 0, 0, kShadowMapSize, kShadowMapSize,
                            GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        DrawShadows(shadowFramebuffer_, movingShadowBatches_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneWidth_ == window_.width() && sceneHeight_ == window_.height() ? 0 : sceneFramebuffer_);
        gl_.Viewport(0, 0, sceneWidth_, sceneHeight_);
    }
    float hazeDensity = map ? 0 : kHazeDensity;
    UseSceneShader(shadows ? shadowedScene_ : plainScene_, viewProjection, hazeDensity, map);
    DrawBatches(sceneBatches_);
    gl_.BindTexture(GL_TEXTURE_2D, 0);
    if (instances_.size() > firstPool) DrawLightPools(viewProjection, firstPool, hazeDensity);
    if (!overSceneBatches_.empty()) {
        // Over everything drawn so far: its own depth only, so its faces still hide one another.
        gl_.DepthMask(GL_TRUE);
        gl_.Clear(GL_DEPTH_BUFFER_BIT);
        gl_.Enable(GL_CULL_FACE);
        UseSceneShader(plainScene_, viewProjection, 0, false);
        DrawBatches(overSceneBatches_);
    }
}

void Renderer::UseSceneShader(const SceneShader& shader, const Mat4& viewProjection, float hazeDensity, bool mapLight) {
    gl_.UseProgram(shader.program.id());
    gl_.UniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, viewProjection.data());
    if (shader.shadowMap >= 0) {
        gl_.UniformMatrix4fv(shader.shadowMatrix, 1, GL_FALSE, shadowView_.data());
        gl_.ActiveTexture(GL_TEXTURE0);
        gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
        gl_.Uniform1i(shader.shadowMap, 0);
    }
    // The map's light: a high sun from the south-west over a day sky, no glow.
    Vec3 sun = mapLight ? Vec3{-0.3f, 1, -0.4f}.Normalized() : list_.towardSun();
    Color sunColor = mapLight ? Color{0.75f, 0.75f, 0.72f, 1} : list_.sunColor();
    Vec3 skyAmbient = mapLight ? Vec3{0.42f, 0.46f, 0.52f} : list_.skyAmbient();
    Vec3 groundAmbient = mapLight ? Vec3{0.26f, 0.24f, 0.22f} : list_.groundAmbient();
    Color sky = list_.skyColor();
    gl_.Uniform3f(shader.towardSun, sun.x, sun.y, sun.z);
    gl_.Uniform3f(shader.sunColor, sunColor.r, sunColor.g, sunColor.b);
    gl_.Uniform3f(shader.skyAmbient, skyAmbient.x, skyAmbient.y, skyAmbient.z);
    gl_.Uniform3f(shader.groundAmbient, groundAmbient.x, groundAmbient.y, groundAmbient.z);
    gl_.Uniform3f(shader.haze, sky.r, sky.g, sky.b);
    gl_.Uniform1f(shader.hazeDensity, hazeDensity * kLog2E);
    gl_.Uniform1f(shader.glow, mapLight ? 0.0f : 1.0f);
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
