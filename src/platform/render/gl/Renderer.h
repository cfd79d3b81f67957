// The desktop renderer, a frame hook: in the render pass it clears to the sky of the hour and draws
// every enabled MeshDrawer from the chosen camera (RenderList says which), lit by the sun, a sky
// and ground ambient and the light pools, glowing where the material glows, with haze; at the end of the GUI pass it draws
// the game's UI (SetUiDrawer), saves a requested screenshot and swaps the window's buffers. Add it
// after the hooks that draw GUI, so their drawing lands before the swap.
//
//   Renderer renderer(engine, *window);
//   renderer.RequestScreenshot("/tmp/shots/start.png");  // written at the end of the next frame
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/gl/PrimitiveMesh.h"
#include "platform/render/gl/RenderList.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/Rect.h"

class Renderer final : public FrameHook {
public:
    static constexpr Color kSkyColor = RenderList::kDaySkyColor;  // the sky of a clear day
    static constexpr float kHazeDensity = 0.0022f;  // per metre: half the colour is haze at ~300 m
    static constexpr int kMapPictureSize = 768;  // texels: about 0.8 m each over the town, 2.3 MB
    // The sun's shadows, seen along the light. The scenery (everything that is not a map marker) is
    // drawn into a cached map only when the sun has turned kShadowCacheSunStep degrees since, the
    // scenery has changed (an object added, removed, switched on or off, or moved) or the shadowed
    // area (kShadowReach round a point ahead of the camera) has left the cached one
    // (kShadowCacheReach round where it was). Each frame that map is copied into the one the scene
    // reads and what moves (the van, the traffic, the walkers, the parked cars that can be pushed:
    // they carry a MapMarker) is drawn over it: one shadow tap a pixel. Two maps of 1408 texels,
    // 16-bit: 11 cm texels, 7.6 MB.
    static constexpr int kShadowMapSize = 1408;
    static constexpr float kShadowReach = 70;       // metres from the shadowed area's centre to its edge
    static constexpr float kShadowCacheReach = 80;  // metres from the cached area's centre to its edge
    static constexpr float kShadowCacheSunStep = 0.5f;  // degrees: the game's clock turns the sun 1.2 a second

    // The sun's shadows; off on phones too slow for the extra pass.
    bool castShadows = true;
    // The 3D scene's resolution as a share of the window's (0.25 to 1), stretched to the window
    // under the UI, which keeps the full resolution: the reserve for slow devices.
    float renderScale = 1;

    // Throws std::runtime_error with the driver's log when the shaders do not build.
    Renderer(Engine& engine, Window& window);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Saves the next frame, UI included, as a PNG at `path`; a failure is logged.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    // Draws the game's UI over the scene at the end of the GUI pass, before the screenshot and the
    // swap.
    void SetUiDrawer(std::function<void()> drawUi) { drawUi_ = std::move(drawUi); }
    // The minimap: the town seen from straight above `centre`, `metresAcross` wide, north (+Z) up,
    // into `screen` (pixels from the top-left corner). The town comes from a picture drawn once
    // (kMapPictureSize square over the whole world, again when what it shows changes: a new level,
    // an object switched on or off); over it the map line, then the map markers (MapMarker: the
    // van, the traffic, the mission pads) and the objects drawn only there, where they are now.
    void DrawMap(const Rect& screen, Vec3 centre, float metresAcross);
    // A line on the minimap through `points` (the world's X and Z; a route, say), `widthMetres`
    // wide, over the town and under the markers, kept until set again; no points: no line.
    void SetMapLine(std::span<const Vec3> points, Color color, float widthMetres = 4);
    // What the last render pass drew.
    const RenderList& lastFrame() const { return list_; }
    // OpenGL draw calls of the last scene: one per mesh (a built-in or a model's part) and winding,
    // for the view and the shadows.
    int lastDrawCalls() const { return drawCalls_; }
    // How many times the scenery's shadows have been drawn into the cached map.
    int shadowCacheDrawings() const { return shadowCacheDrawings_; }

    void OnRender() override;
    void OnGuiEnd() override;

private:
    enum class Pass { View, MapPicture, MapMarkers };
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
    };
    // What each drawn instance gives the shaders; attribute locations 2 to 10.
    struct Instance {
        float model[16];
        float normal[9];
        float color[3];
        float emission[3];
        float distance = 0;  // squared, from the eye to the drawn item's centre: no shader reads it (OrderNearToFar)
    };
    static constexpr GLuint kFirstInstanceAttribute = 2, kLastInstanceAttribute = 10;
    static constexpr GLuint kVertexColorAttribute = 11;
    struct BatchRange {
        uint32_t mesh;
        bool mirrored;
        size_t first, count;
        float nearest = 0;  // its nearest instance's Instance::distance (OrderNearToFar)
    };
    // Appends a mesh to the table (RenderList::models() says which index is whose).
    void Upload(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices);
    void UploadNewModels();
    // A depth texture of `size` texels square with its framebuffer; false on a driver without.
    bool BuildShadowMap(int size, GLuint& texture, GLuint& framebuffer);
    void PointInstances(size_t first);
    void Batch(size_t from, size_t to, const std::function<bool(const DrawItem&)>& take, std::vector<BatchRange>& batches);
    void OrderNearToFar(std::vector<BatchRange>& batches);
    void DrawBatches(const std::vector<BatchRange>& batches);
    // A point on the ground `ahead` metres in front of the camera.
    Vec3 AheadOfCamera(float ahead) const;
    // True when the cached map no longer serves (the sun, the scenery or the camera has moved on),
    // with the sun's view aimed anew for drawing it again.
    bool UpdateShadowCache();
    // Draws `batches` into the shadow map of `framebuffer` from the sun's view, over what is there.
    void DrawShadows(GLuint framebuffer, const std::vector<BatchRange>& batches);
    void DrawScene(const Mat4& viewProjection, Pass pass);
    void SaveScreenshot();
    // The scaled scene's colour and depth, made (again) for a new size.
    void UseSceneTarget(int width, int height);

    Engine& engine_;
    Window& window_;
    const GlApi& gl_;
    // The scene's shader in two variants: with the sun's shadow map, and without (night, the
    // minimap, shadows off), which samples nothing.
    struct SceneShader {
        explicit SceneShader(const GlApi& gl) : program(gl) {}
        void Build(const std::string& preamble);
        ShaderProgram program;
        GLint viewProjection = -1, shadowMatrix = -1, shadowMap = -1, towardSun = -1, sunColor = -1, skyAmbient = -1,
              groundAmbient = -1, haze = -1, hazeDensity = -1, glow = -1;
    };
    // The map's passes are lit by a fixed daylight without glow.
    void UseSceneShader(const SceneShader& shader, const Mat4& viewProjection, float hazeDensity, bool mapLight);
    void BuildMapPicture();
    void DrawMapPicture();
    void DrawLightPools(const Mat4& viewProjection, size_t first, float hazeDensity);
    SceneShader shadowedScene_, plainScene_;
    ShaderProgram lightPoolShader_, mapPictureShader_, mapLineShader_, shadowShader_;
    struct MapUniforms {
        GLint viewProjection, origin, size, picture, color;
    } mapPictureUniforms_{}, mapLineUniforms_{};
    GLuint mapTexture_ = 0, mapFramebuffer_ = 0, mapDepth_ = 0;
    bool mapDrawn_ = false;
    uint64_t mapKey_ = 0;  // RenderList::sceneryKey() when the picture was drawn
    Vec3 mapPictureOrigin_;  // the world's corner at the picture's first texel
    float mapPictureSize_ = 1;  // metres across the picture
    GpuMesh mapSquare_, mapLine_;
    GLsizei mapLineVertices_ = 0;
    Color mapLineColor_;
    GLint lightPoolViewProjection_ = -1, lightPoolHazeDensity_ = -1;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    // The map the scene reads, and the scenery's cached one.
    GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0, sceneryShadowTexture_ = 0, sceneryShadowFramebuffer_ = 0;
    GLint shadowViewProjection_ = -1;
    // The cached map: for which sun, scenery and area it was drawn.
    bool shadowCacheDrawn_ = false;
    int shadowCacheDrawings_ = 0;
    Vec3 cachedTowardSun_, shadowCacheCentre_;
    uint64_t cachedCastersKey_ = 0;  // RenderList::castersKey()
    Mat4 shadowView_;
    std::vector<Instance> instances_;
    std::vector<BatchRange> sceneBatches_, shadowBatches_, movingShadowBatches_, overSceneBatches_;
    std::vector<size_t> bucketCounts_, bucketNext_;  // Batch's scratch, one per mesh and winding
    int drawCalls_ = 0;
    Vec3 mapCentre_;
    float mapReach_ = 0;
    float mapPixel_ = 0;  // metres across one of the minimap's pixels
    std::vector<GpuMesh> meshes_;  // the mesh table: built-ins, then every model's parts
    size_t uploadedModels_ = 0;
    RenderList list_;
    std::string screenshotPath_;
    std::function<void()> drawUi_;
    std::vector<uint8_t> screenshotPixels_;
    GLuint sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;  // the 3D scene's pixels this frame
    int targetWidth_ = 0, targetHeight_ = 0;  // the scaled target's size

};
