#pragma once
// Draws the 3D scene of the running engine: the sun's shadow maps (fitted to the main camera's
// view; one of what stands still, redrawn only when the view moves on or it changes, and the
// frame's map, that one with what moves drawn over it every frame), the sky, opaque meshes and
// models lit by the sun and the view's point and spot lights, trails, see-through meshes
// (farthest first), particles and lens flares. Render textures get their brush stamps
// (SplatPainter) before anything is drawn. The window gets Camera::main(); every enabled camera
// with a target texture is drawn into its own picture first and lent to the texture cache as
// "@<name>" for the interface to show. Needs a current OpenGL 3.3 context for its whole life.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/DrawStats.h"
#include "platform/render/GlShader.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshShape.h"
#include "platform/render/SplatPainter.h"

namespace th {

class Camera;
class Frustum;
struct AtmosphereValues;
struct Material;
class TextureCache;
struct GpuTexture;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the programs, meshes and shadow map; false with the reason.
    bool Init(std::string* error);
    // Draws into a framebuffer of that size. Without a camera it clears to a plain sky colour.
    void Render(int width, int height, TextureCache& textures, const std::string& contentDir);
    const DrawStats& stats() const { return stats_; }

    int shadowMapSize = 2048;
    // Lookups of the shadow filter: 4 (a soft edge over three texels) or 1 (over two).
    int shadowTaps = 4;
    // Below this radius on screen, in pixels, a model part is drawn by its plainer version.
    static constexpr float kLodPixels = 24.0f;
    // Point and spot lights one view lights its surfaces with (the lit shader's loop bound), and
    // how many of them, the nearest to the camera, light any one draw: every light a pixel
    // takes costs the software rasteriser a pass through the loop, and a wide surface (the
    // ground) is reached by them all.
    static constexpr int kMaxPointLights = 8;
    static constexpr int kMaxLightsPerDraw = 4;

    SplatPainter& splats() { return splats_; }

private:
    // A drawn mesh: its renderer and, for models, the part's index.
    using ItemKey = std::pair<const void*, int>;
    struct KeyHash {
        size_t operator()(const ItemKey& k) const {
            return std::hash<const void*>()(k.first) * 31 + static_cast<size_t>(k.second);
        }
    };
    struct Item {
        ItemKey key;
        const Material* material;
        const GpuMesh* mesh;
        const GpuMesh* lod;   // a plainer version of the mesh, or null
        const GpuMesh* draw;  // what the current view draws: the mesh or its plainer version
        bool castShadows;
        bool strip;
        Mat4 model;
        Vec3 center;  // bounding sphere
        float radius;
        float distance;
    };
    // A model's node "<name> LOD" is the plainer version of its node "<name>": drawn for it in
    // shadows and wherever it is small on screen (far away, or in a small picture).
    struct GpuModelPart {
        std::string name;
        std::unique_ptr<GpuMesh> mesh;
        int lod = -1;        // the index of this part's plainer version
        bool isLod = false;  // this part is another's plainer version
        Vec3 center;
        float radius = 0;
    };
    // A height field's bands, built for one version of its grid in one scene.
    struct GpuHeightField {
        unsigned version = 0;
        std::vector<std::unique_ptr<GpuMesh>> bands;
        std::vector<Vec3> centers;  // bounding spheres in the object's space
        std::vector<float> radii;
    };
    struct GpuModel {
        bool ok = false;
        std::vector<GpuModelPart> parts;
    };
    struct Target {
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool used = false;
        bool drawn = false;  // holds a picture of the current size
        int age = 0;         // frames since it was last drawn
    };
    // How long a mesh has stood still: a caster that has never moved is drawn into the still
    // shadow map.
    struct Track {
        Mat4 model;
        const GpuMesh* mesh = nullptr;
        bool casts = false;
        long seen = 0;   // the frame it was last gathered
        int frames = 0;  // frames gathered
        bool moved = false;
    };
    struct ShadowMap {
        unsigned fbo = 0, tex = 0;
    };
    // Shadow map texels [x0, x1) x [y0, y1).
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // A point or spot light of this frame, in the lit shader's terms.
    struct PointLight {
        Vec3 position;
        float range = 0;
        Vec3 color;  // linear, times intensity
        // A spot light's share at a point is clamp(cos(angle off its axis) x coneSlope +
        // coneOffset, 0, 1): 0 where its cone ends, 1 inside its bright middle; a point light's
        // is 1.
        float coneSlope = 0;
        Vec3 direction;
        float coneOffset = 1;
        float distance = 0;  // from the view's camera
    };
    struct Sun {
        bool shadows = false;
        Mat4 lightViewProj;
        float texelWorld = 0;
        Vec3 dir;
        Color color;
        float intensity = 0;
        float strength = 0;
        bool present = false;
    };

    const GpuModel& Model(const std::string& name, const std::string& contentDir);
    void GatherHeightFields();
    void Gather(const std::string& contentDir);
    void TrackItems();
    void ShadowPass(const Mat4& lightViewProj);
    void DrawCasters(const ShadowMap& map, const Mat4& lightViewProj,
                     const std::vector<const Item*>& casters, bool clear);
    TexelRect CastersRect(const std::vector<const Item*>& casters, const Mat4& lightViewProj) const;
    bool StillMapHolds(const Mat4& lightViewProj) const;
    void DrawView(Camera& cam, int width, int height, const Sun& sun, TextureCache& textures,
                  const std::string& contentDir);
    void DrawItems(const std::vector<const Item*>& items, TextureCache& textures,
                   const std::string& contentDir);
    void DrawParticles(const Mat4& viewProj, Vec3 camRight, Vec3 camUp);
    // The effects (SceneEffects.cpp): the frame's point and spot lights, the view's pick of them
    // and each item's share, trails and lens flares.
    void GatherLights();
    void PickViewLights(const Frustum& seen, Vec3 camPos);
    // Picks the lit program for an item drawn as `surface` (0, kLitTexture or kLitTexture |
    // kLitWater): the one with point lights when any reaches it; sets its lights and returns it.
    GlShader& UseLitFor(const Item& it, int surface);
    void SetViewUniforms(GlShader& prog, const Mat4& viewProj, const Sun& sun, Vec3 camPos,
                         const AtmosphereValues& atmo);
    void DrawTrails(const Frustum& seen);
    void DrawFlares(const Mat4& viewProj, Vec3 camPos, Vec3 camRight, Vec3 camUp);
    void StreamParticleVerts();
    // A material's texture by name, looked up in the cache once (null when it does not load).
    const GpuTexture* MaterialTexture(const std::string& name, TextureCache& textures,
                                      const std::string& contentDir);
    void CreateShadowMap();
    Target& TargetFor(const std::string& name, int width, int height);

    bool ready_ = false;
    // The lit program's builds, by these bits: with POINT_LIGHTS (for what a point or spot light
    // reaches), with SPLAT (a surface with a splat map), TEXTURED and WATER (a textured
    // see-through surface); WATER comes only with TEXTURED. litNow_ is the one in use. The
    // software rasteriser pays for the code of a branch no pixel takes, so each draw takes the
    // build with only what it needs.
    static constexpr int kLitLights = 1, kLitSplat = 2, kLitTexture = 4, kLitWater = 8;
    static constexpr int kLitBuilds = 16;
    bool BuildLit(std::string* error);
    GlShader lit_[kLitBuilds];
    int builtShadowTaps_ = 0;
    GlShader depth_, sky_, particle_;
    GlShader* litNow_ = &lit_[0];
    unsigned boundTexture_ = 0;  // the material texture bound on unit 0 in this view
    std::unique_ptr<GpuMesh> meshes_[kMeshShapeCount];
    std::map<std::string, GpuModel> models_;
    std::unordered_map<const void*, GpuHeightField> heightFields_;
    long heightFieldLoads_ = -1;
    std::map<std::string, Target> targets_;
    std::vector<Item> items_;
    std::unordered_map<std::string, const GpuTexture*> materialTextures_;
    std::string materialTexturesDir_;
    unsigned emptyVao_ = 0;
    // What stands still, and the frame's map: the still map with what moves drawn over it.
    ShadowMap stillMap_, frameMap_;
    int shadowTexSize_ = 0;
    std::unordered_map<ItemKey, Track, KeyHash> tracks_;
    long frame_ = 0;
    long sceneLoads_ = -1;
    // What the still map holds: its light, its casters and when it was drawn.
    bool stillValid_ = false;
    Mat4 stillLight_;
    std::unordered_set<ItemKey, KeyHash> stillCasters_;
    long stillFrame_ = 0;
    bool movingDrawn_ = false;  // the frame's map holds moving casters this frame
    // The frame's map matches the still map outside the square of the casters last drawn there.
    bool frameMapValid_ = false;
    TexelRect frameMapDirty_;
    unsigned particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleVerts_;
    std::vector<PointLight> frameLights_;  // every lit point or spot light this frame
    std::vector<PointLight> viewLights_;   // the current view's pick, nearest first
    int itemMask_[kLitBuilds] = {}, itemCount_[kLitBuilds] = {};
    SplatPainter splats_;
    DrawStats stats_;
};

}  // namespace th
