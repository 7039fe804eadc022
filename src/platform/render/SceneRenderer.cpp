/*
 * Draws a frame of the scene with OpenGL: the sun's shadow maps first, then the cameras that draw
 * into named textures, then the main camera into the framebuffer that was bound on entry. Render
 * rebuilds the item list from the enabled renderers, tracks which items have moved, and hands that
 * one list to the shadow pass and to each view. Items hold bare pointers into renderers and cached
 * meshes, so the list serves only the frame that gathered it. Meshes, models, height fields,
 * textures and targets are kept between frames. Until Init has succeeded, Render does no more than
 * clear the screen.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/AtmosphereValues.h"
#include "platform/render/Frustum.h"
#include "platform/render/Gl.h"
#include "platform/render/HeightFieldRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"

namespace th {

namespace {

// Turns a display colour into linear light with a plain 2.2 power, and applies the scale after the
// power so that intensity stays linear. A channel of 0.5 with scale 2 gives about 0.218 * 2 =
// 0.435. Alpha is dropped.
Vec3 Linear(Color c, float scale = 1) {
    return {std::pow(c.r, 2.2f) * scale, std::pow(c.g, 2.2f) * scale, std::pow(c.b, 2.2f) * scale};
}

// Floats per particle vertex: position 3, uv and shape 3, colour 4.
constexpr int kParticleFloats = 10;

// A new caster waits this many frames unmoved before it may join the still shadow map; casters
// that have settled since that map was drawn join it at most this often.
constexpr int kSettleFrames = 2;
// Counted from the last redraw of the still map: drawn at frame 100, it takes in newly settled
// casters at frame 130 at the earliest. Until then they are drawn as moving ones, so their shadows
// are not missing while they wait.
constexpr long kSettledRedrawFrames = 30;

// Compares bit for bit with no tolerance, so the smallest drift of a transform counts as movement,
// and 0 and -0 count as different.
bool Same(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

// Needs the GL context that made these objects to be current still. A zero name means the object
// was never created, which happens when Init stopped early.
SceneRenderer::~SceneRenderer() {
    for (auto& [name, t] : targets_) {
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    }
    for (ShadowMap* map : {&stillMap_, &frameMap_}) {
        if (map->tex) glDeleteTextures(1, &map->tex);
        if (map->fbo) glDeleteFramebuffers(1, &map->fbo);
    }
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Returns at the first program that fails to build, leaving ready_ unset, so that Render keeps to
// its plain clear. The caller finds the reason in error.
bool SceneRenderer::Init(std::string* error) {
    if (!BuildLit(error)) return false;
    if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error) ||
        !splats_.Init(error))
        return false;
    // The array is indexed by the enum's value, here and in Gather, so the shapes must number from
    // 0 to kMeshShapeCount - 1 without gaps.
    for (int i = 0; i < kMeshShapeCount; ++i) {
        meshes_[i] = std::make_unique<GpuMesh>();
        meshes_[i]->Upload(BuildPrimitive(static_cast<MeshShape>(i)));
    }
    // The sky triangle has no vertex attributes, but a core profile still refuses to draw without
    // a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    // The buffer has to be bound before the attribute pointers are set, because each pointer call
    // records the buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Ten floats make a stride of 40 bytes: position at byte 0, uv and shape at 12, colour at 24.
    // DrawParticles writes its vertices in this same order, so the two must change together.
    constexpr GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    // The shadow map exists from the start: the lit program's shadow sampler always has a depth
    // texture behind it, shadows on or off.
    CreateShadowMap();
    ready_ = true;
    return true;
}

// Compiles one program per usable combination of the kLit bits, the index k being the bit mask
// itself, so that a draw finds its program by or-ing flags. Render calls it again when the number
// of shadow taps changes.
bool SceneRenderer::BuildLit(std::string* error) {
    // The lit program's builds: the same source with each kind of surface (plain, TEXTURED, and
    // WATER as well), POINT_LIGHTS and SPLAT defined or not, and the shadow filter's taps.
    builtShadowTaps_ = shadowTaps;
    for (int k = 0; k < kLitBuilds; ++k) {
        // Water exists only together with a texture, so these slots stay without a program. Loops
        // over lit_ have to test id() before they use a slot.
        if ((k & kLitWater) && !(k & kLitTexture)) continue;
        std::string fragment = shaders::kLitFragment;
        std::string defines = "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n";
        if (k & kLitLights) defines += "#define POINT_LIGHTS 1\n";
        if (k & kLitSplat) defines += "#define SPLAT 1\n";
        if (k & kLitTexture) defines += "#define TEXTURED 1\n";
        if (k & kLitWater) defines += "#define WATER 1\n";
        // The defines go in after the first line, since GLSL wants the #version directive ahead of
        // everything but comments and blank space.
        fragment.insert(fragment.find('\n') + 1, defines);
        if (!lit_[k].Build("lit", shaders::kLitVertex, fragment.c_str(), error)) return false;
        // Sampler units are part of a program's own state and last until it is linked again, so
        // they are set once here: 0 for the material texture, 1 for the shadow map, 3 for the
        // splat. DrawView and DrawItems bind to these same units.
        lit_[k].Use();
        lit_[k].Set("uTex", 0);
        lit_[k].Set("uShadow", 1);
        lit_[k].Set("uSplat", 3);
    }
    litNow_ = &lit_[0];
    return true;
}

// Makes both shadow maps, or resizes them when shadowMapSize has changed; with the size unchanged
// it returns at once, so ShadowPass can call it each frame. It leaves framebuffer 0 bound, and
// callers must bind their own target afterwards.
void SceneRenderer::CreateShadowMap() {
    if (stillMap_.tex && shadowTexSize_ == shadowMapSize) return;
    shadowTexSize_ = shadowMapSize;
    // New storage holds none of the old depths, so neither map may be taken for a finished one.
    stillValid_ = false;
    frameMapValid_ = false;
    // The two maps share one size and depth format, which a depth blit from one to the other
    // requires.
    for (ShadowMap* map : {&stillMap_, &frameMap_}) {
        if (!map->tex) glGenTextures(1, &map->tex);
        if (!map->fbo) glGenFramebuffers(1, &map->fbo);
        glBindTexture(GL_TEXTURE_2D, map->tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowTexSize_, shadowTexSize_, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns how far the reference depth passes against the
        // stored one instead of the depth itself. Linear filtering then blends the results of
        // comparisons, which softens shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, map->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map->tex, 0);
#ifdef __EMSCRIPTEN__
        const GLenum none = GL_NONE;  // OpenGL ES has only the plural call
        glDrawBuffers(1, &none);
#else
        glDrawBuffer(GL_NONE);
#endif
        // These framebuffers have no colour attachment, so both drawing and reading of colour are
        // switched off; desktop GL may otherwise call them incomplete.
        glReadBuffer(GL_NONE);
        // Cleared once, so that a map sampled before its first pass holds no shadow.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

const SceneRenderer::GpuModel& SceneRenderer::Model(const std::string& name,
                                                    const std::string& contentDir) {
    auto it = models_.find(name);
    if (it != models_.end()) return it->second;
    // The entry is made before loading, so a model that fails stays in the map with ok unset. It
    // is then not read from disk again, and the warning comes once per name.
    GpuModel& m = models_[name];
    ModelFile file;
    std::string error;
    if (!LoadModelFile(contentDir + "/models/" + name + ".glb", &file, &error)) {
        Log::Warning("render: model '" + name + "' (" + error + "): drawing nothing");
        return m;
    }
    for (ModelNode& n : file.nodes) {
        GpuModelPart part;
        part.name = n.name;
        part.mesh = std::make_unique<GpuMesh>();
        part.mesh->Upload(n.mesh);
        // The sphere sits round the box's centre with half the diagonal as its radius. A box of 2
        // by 2 by 1 has a diagonal of 3 and so a radius of 1.5.
        part.center = (n.boundsMin + n.boundsMax) * 0.5f;
        part.radius = (n.boundsMax - n.boundsMin).Length() * 0.5f;
        m.parts.push_back(std::move(part));
    }
    // Pairs parts by name: "Hull LOD" becomes the coarse form of "Hull". The link is an index into
    // parts, and a part whose base name is not found keeps isLod unset and is drawn as an ordinary
    // part.
    const std::string_view suffix = " LOD";
    for (size_t i = 0; i < m.parts.size(); ++i) {
        GpuModelPart& p = m.parts[i];
        if (!p.name.ends_with(suffix)) continue;
        std::string base = p.name.substr(0, p.name.size() - suffix.size());
        for (GpuModelPart& q : m.parts)
            if (q.name == base) {
                q.lod = static_cast<int>(i);
                p.isLod = true;
            }
    }
    m.ok = true;
    return m;
}

// Rebuilds the item list from nothing each frame, in the order primitives, model parts, height
// field bands. Items point to the renderers' own materials, so a material changed before this
// frame shows without any copying.
void SceneRenderer::Gather(const std::string& contentDir) {
    items_.clear();
    Engine& engine = Engine::Get();
    for (MeshRenderer* mr : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled()) continue;
        MeshShape shape = mr->ParsedShape();
        Transform& t = mr->transform();
        Vec3 scale = Vec3::Scale(t.lossyScale(), PrimitiveScale(shape, mr->size));
        bool strip = StripThickness(shape) > 0;
        // The key is the renderer and a part number, with -1 for a primitive that has no parts.
        // TrackItems recognises an item from one frame to the next by this key alone.
        Item it{{mr, -1},
                &mr->material,
                meshes_[static_cast<int>(shape)].get(),
                nullptr,
                nullptr,
                mr->castShadows,
                strip,
                Mat4::TRS(t.position(), t.rotation(), scale),
                {},
                0,
                0};
        BoundingSphere(it.model, {0, strip ? 0.5f : 0.0f, 0}, &it.center, &it.radius);
        items_.push_back(it);
    }
    for (ModelRenderer* r : engine.FindObjectsOfType<ModelRenderer>()) {
        if (!r->enabled() || r->model.empty()) continue;
        const GpuModel& m = Model(r->model, contentDir);
        if (!m.ok) continue;
        Transform& t = r->transform();
        Vec3 s = t.lossyScale();
        // The largest axis scale keeps the sphere round the part when the scale is uneven, and
        // fabs keeps the radius positive for mirrored objects. A scale of (1, -3, 2) multiplies
        // the radius by 3.
        float maxScale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Mat4 model = Mat4::TRS(t.position(), t.rotation(), s);
        for (size_t i = 0; i < m.parts.size(); ++i) {
            const GpuModelPart& part = m.parts[i];
            // With no node named, the whole model is drawn except its coarse parts, which come in
            // through lod instead. A named node picks parts by name alone, so a coarse part can be
            // asked for directly.
            if (r->node.empty() ? part.isLod : part.name != r->node) continue;
            Item it{{r, static_cast<int>(i)},
                    &r->material,
                    part.mesh.get(),
                    part.lod >= 0 ? m.parts[static_cast<size_t>(part.lod)].mesh.get() : nullptr,
                    nullptr,
                    r->castShadows,
                    false,
                    model,
                    model.TransformPoint(part.center),
                    part.radius * maxScale,
                    0};
            items_.push_back(it);
        }
    }
    GatherHeightFields();
}

// Turns each height field into bands of rows with a mesh and a bounding sphere apiece, so that a
// view can skip the parts of a large terrain it does not see. The meshes are rebuilt only when the
// renderer's version number changes.
void SceneRenderer::GatherHeightFields() {
    Engine& engine = Engine::Get();
    // A new scene may reuse the old one's addresses.
    if (engine.sceneLoadCount() != heightFieldLoads_) {
        heightFieldLoads_ = engine.sceneLoadCount();
        heightFields_.clear();
    }
    for (HeightFieldRenderer* r : engine.FindObjectsOfType<HeightFieldRenderer>()) {
        if (!r->enabled() || !r->Valid()) continue;
        auto found = heightFields_.find(r);
        if (found == heightFields_.end() || found->second.version != r->version()) {
            GpuHeightField& g = heightFields_[r];
            // Drops the old bands first; otherwise the new ones would be appended behind them and
            // both would be drawn.
            g = {};
            g.version = r->version();
            HeightFieldLook look = r->Look();
            // Stops once fewer than two rows are left, since a single row encloses no cells. If
            // bands spanned 32 rows, a field of 65 rows would give bands starting at 0 and 32, and
            // none at 64.
            for (int first = 0; first + 1 < r->rows; first += kHeightFieldBandRows) {
                MeshData band = BuildHeightFieldBand(r->heights, r->columns, r->rows, r->spacing,
                                                     first, first + kHeightFieldBandRows, look);
                // Starts from a real vertex, so the box does not take in the origin by accident.
                // This relies on a band having at least one vertex.
                Vec3 lo = band.vertices.front().position, hi = lo;
                for (const MeshVertex& v : band.vertices) {
                    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                          std::min(lo.z, v.position.z)};
                    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                          std::max(hi.z, v.position.z)};
                }
                g.centers.push_back((lo + hi) * 0.5f);
                g.radii.push_back((hi - lo).Length() * 0.5f);
                g.bands.push_back(std::make_unique<GpuMesh>());
                g.bands.back()->Upload(band);
            }
            found = heightFields_.find(r);
        }
        const GpuHeightField& g = found->second;
        Transform& t = r->transform();
        Vec3 s = t.lossyScale();
        float maxScale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Mat4 model = Mat4::TRS(t.position(), t.rotation(), s);
        for (size_t i = 0; i < g.bands.size(); ++i)
            items_.push_back({{r, static_cast<int>(i)},
                              &r->material,
                              g.bands[i].get(),
                              nullptr,
                              nullptr,
                              r->castShadows,
                              false,
                              model,
                              model.TransformPoint(g.centers[i]),
                              g.radii[i] * maxScale,
                              0});
    }
}

// Compares each item with its state of the previous sighting and records the new one. Once set,
// moved stays set for as long as the track lives, so something that moves in fits and starts does
// not force the still map to be redrawn at each stop. Must run after Gather and before ShadowPass,
// which looks up each item's track.
void SceneRenderer::TrackItems() {
    ++frame_;
    // A new scene may reuse the old one's addresses.
    long loads = Engine::Get().sceneLoadCount();
    if (loads != sceneLoads_) {
        sceneLoads_ = loads;
        tracks_.clear();
        stillValid_ = false;
    }
    for (const Item& it : items_) {
        Track& t = tracks_[it.key];
        // A renderer that changed its mesh or its mind about casting counts as moved too.
        if (t.frames > 0 &&
            (!Same(t.model, it.model) || t.mesh != it.mesh || t.casts != it.castShadows))
            t.moved = true;
        t.model = it.model;
        t.mesh = it.mesh;
        t.casts = it.castShadows;
        // The frame number marks the track as present. StillMapHolds uses it to notice casters
        // that have gone, and the sweep below uses it to drop their tracks.
        t.seen = frame_;
        ++t.frames;
    }
    // Sweeping only every 120 frames keeps the cost down. An item that vanishes and returns
    // between two sweeps keeps its old track, and counts as moved if it comes back somewhere else.
    if (frame_ % 120 == 0)
        std::erase_if(tracks_, [&](const auto& kv) { return kv.second.seen != frame_; });
}

// Tells whether the kept map still matches the scene: same sun matrix, and each caster drawn into
// it present this frame and unmoved. With no casters recorded it holds as long as the matrix does.
// New casters are not its concern; ShadowPass looks for those.
bool SceneRenderer::StillMapHolds(const Mat4& lightViewProj) const {
    if (!stillValid_ || !Same(lightViewProj, stillLight_)) return false;
    for (const ItemKey& key : stillCasters_) {
        auto t = tracks_.find(key);
        if (t == tracks_.end() || t->second.seen != frame_ || t->second.moved) return false;
    }
    return true;
}

// What stands still is drawn into its own map, kept while the sun's frame stays put and none of
// its casters moves or goes; only what moves is drawn every frame. The lit pass takes the darker
// of the two.
void SceneRenderer::ShadowPass(const Mat4& lightViewProj) {
    CreateShadowMap();
    Frustum sun(lightViewProj);
    // Leaves out strips, see-through materials with an alpha below 0.5, and whatever lies outside
    // the sun's volume. A see-through material with alpha 0.5 or more casts a full shadow.
    auto casts = [&](const Item& it) {
        return it.castShadows && !it.strip &&
               !(it.material->transparent && it.material->color.a < 0.5f) &&
               sun.SphereVisible(it.center, it.radius);
    };
    // Frames counts sightings, so with a limit of 2 an item settles on its third frame, after two
    // comparisons that found no change. The lookup uses at(), which throws if TrackItems has not
    // seen the item.
    auto settled = [&](const Item& it) {
        const Track& t = tracks_.at(it.key);
        return !t.moved && t.frames > kSettleFrames;
    };
    std::vector<const Item*> casters;
    bool redraw = !StillMapHolds(lightViewProj);
    if (!redraw && frame_ - stillFrame_ >= kSettledRedrawFrames)
        for (const Item& it : items_)
            if (casts(it) && settled(it) && !stillCasters_.count(it.key)) {
                redraw = true;
                break;
            }
    if (redraw) {
        stillCasters_.clear();
        for (const Item& it : items_)
            if (casts(it) && settled(it)) {
                casters.push_back(&it);
                // Records exactly what went into the map. The moving list below is made of the
                // casters missing from this set, so a caster lands in one list or the other and
                // not in both.
                stillCasters_.insert(it.key);
            }
        DrawCasters(stillMap_, lightViewProj, casters, true);
        stillLight_ = lightViewProj;
        stillValid_ = true;
        stillFrame_ = frame_;
        stats_.stillShadowsRedrawn = true;
    }
    casters.clear();
    for (const Item& it : items_)
        if (casts(it) && !stillCasters_.count(it.key)) casters.push_back(&it);
    // DrawView reads this flag to choose the map it binds: the still map alone serves when nothing
    // else casts, which spares the copy and the second pass.
    movingDrawn_ = !casters.empty();
    if (!movingDrawn_) return;
    // The frame's map is the still map with what moves drawn over it, so that the lit pass looks
    // in one map. It differs from the still map only where the moving casters were drawn last
    // time: that square is copied back from the still map (all of it after a redraw) and this
    // frame's casters are drawn over it.
    TexelRect now = CastersRect(casters, lightViewProj);
    TexelRect back = redraw || !frameMapValid_ ? TexelRect{0, 0, shadowTexSize_, shadowTexSize_}
                                               : frameMapDirty_;
    // The square is empty when the earlier casters' bounds fell wholly off one side of the map,
    // since clamping then gives both edges the same value.
    if (back.x1 > back.x0 && back.y1 > back.y0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillMap_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameMap_.fbo);
        // Source and target squares are identical, and GL accepts only nearest filtering when
        // depth is copied.
        glBlitFramebuffer(back.x0, back.y0, back.x1, back.y1, back.x0, back.y0, back.x1, back.y1,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        ++stats_.shadowCopies;
    }
    // Not cleared, because the copied depths of the still casters lie underneath; the depth test
    // keeps whichever surface is nearer to the sun.
    DrawCasters(frameMap_, lightViewProj, casters, false);
    frameMapDirty_ = now;
    frameMapValid_ = true;
}

// The square of shadow map texels the casters' bounding spheres cover, with a texel to spare
// for the polygon offset and the filter.
SceneRenderer::TexelRect SceneRenderer::CastersRect(const std::vector<const Item*>& casters,
                                                    const Mat4& lightViewProj) const {
    // The sun's projection is orthographic: a world distance scales alike everywhere.
    Vec3 o = lightViewProj.TransformPoint({0, 0, 0});
    // Finds how far one world unit reaches in clip space by adding up the squared shifts of the
    // three unit axes. That sum is the squared length of the matrix row for x or y, and it holds
    // for any direction of the sun.
    float sx = 0, sy = 0;
    for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
        Vec3 d = lightViewProj.TransformPoint(axis) - o;
        sx += d.x * d.x;
        sy += d.y * d.y;
    }
    // Clip space runs from -1 to 1, so half the map's size converts clip units to texels. With a
    // map of 2048 texels over 127.5 metres, a metre is about 16.06 texels.
    float half = 0.5f * static_cast<float>(shadowTexSize_);
    sx = std::sqrt(sx) * half;
    sy = std::sqrt(sy) * half;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Item* it : casters) {
        Vec3 c = lightViewProj.TransformPoint(it->center);
        float cx = (c.x + 1) * half, cy = (c.y + 1) * half;
        x0 = std::min(x0, cx - it->radius * sx);
        x1 = std::max(x1, cx + it->radius * sx);
        y0 = std::min(y0, cy - it->radius * sy);
        y1 = std::max(y1, cy + it->radius * sy);
    }
    auto clampTexel = [&](float v) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(shadowTexSize_)));
    };
    // Rounds outwards and adds two texels on each side. In that map a sphere of radius 1 at the
    // centre spans 1007.94 to 1040.06, which gives the square from 1005 to 1043.
    return {clampTexel(std::floor(x0) - 2), clampTexel(std::floor(y0) - 2),
            clampTexel(std::ceil(x1) + 2), clampTexel(std::ceil(y1) + 2)};
}

// Draws the casters' depth into one of the two maps. With clear set the map starts empty, as for
// the still map; without it the casters are added to what is there.
void SceneRenderer::DrawCasters(const ShadowMap& map, const Mat4& lightViewProj,
                                const std::vector<const Item*>& casters, bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadowTexSize_, shadowTexSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Clearing depth obeys the depth mask as well, so it has to be on before the clear.
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces towards the sun: the map holds the nearest surface either way, and the
    // faces turned away would double the triangles set up for a closed model.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more on steep faces, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.SetMat4("uLightViewProj", lightViewProj.m);
    for (const Item* it : casters) {
        // Takes the coarse mesh wherever there is one, whatever the distance. As the choice does
        // not depend on the camera, the kept still map stays right when the camera comes closer.
        const GpuMesh* mesh = it->lod ? it->lod : it->mesh;
        depth_.SetMat4("uModel", it->model.m);
        mesh->Draw();
        stats_.triangles += mesh->indexCount() / 3;
        ++stats_.shadowCasters;
        ++stats_.drawCalls;
    }
    // Left on, the offset would also shift the depths of the meshes drawn by the views.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Remembers the looked-up texture by material name, which saves building a path string for each
// draw. The pointer is kept as returned, a null included, so it has to remain valid until the
// content directory changes and the table is emptied.
const GpuTexture* SceneRenderer::MaterialTexture(const std::string& name, TextureCache& textures,
                                                 const std::string& contentDir) {
    if (contentDir != materialTexturesDir_) {
        materialTextures_.clear();
        materialTexturesDir_ = contentDir;
    }
    auto found = materialTextures_.find(name);
    if (found != materialTextures_.end()) return found->second;
    const GpuTexture* tex = textures.Get(contentDir + "/textures/" + name + ".png", true,
                                         "texture '" + name + "'", "drawing the plain colour");
    materialTextures_.emplace(name, tex);
    return tex;
}

// Draws a list in the order given, choosing a lit program per item and setting its material. It
// relies on DrawView having set each item's draw mesh and the view's uniforms beforehand.
void SceneRenderer::DrawItems(const std::vector<const Item*>& items, TextureCache& textures,
                              const std::string& contentDir) {
    for (const Item* it : items) {
        const Material& m = *it->material;
        const GpuTexture* tex =
            m.texture.empty() ? nullptr : MaterialTexture(m.texture, textures, contentDir);
        // A see-through material with a texture gets the water build, while one without a texture
        // gets the plain build and only blends by its alpha.
        int surface = !tex ? 0 : m.transparent ? kLitTexture | kLitWater : kLitTexture;
        GlShader& lit = UseLitFor(*it, surface);
        lit.SetMat4("uModel", it->model.m);
        float nm[9];
        NormalMatrix(it->model, nm);
        lit.SetMat3("uNormalMat", nm);
        // Opaque materials pass an alpha of 1 whatever their colour says.
        lit.Set("uColor", m.color.r, m.color.g, m.color.b, m.transparent ? m.color.a : 1.0f);
        if (unsigned splat = m.splat ? splats_.TextureOf(*m.splat) : 0) {
            glActiveTexture(GL_TEXTURE3);
            glBindTexture(GL_TEXTURE_2D, splat);
            // Goes back to unit 0, because boundTexture_ describes that unit and the splat on unit
            // 3 must not disturb it.
            glActiveTexture(GL_TEXTURE0);
            lit.Set("uSplatTexel", 1.0f / static_cast<float>(std::max(1, m.splat->width())));
        }
        // Skips the bind when neighbouring items share a texture; stateChanges counts only real
        // binds.
        if (tex && tex->id != boundTexture_) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex->id);
            boundTexture_ = tex->id;
            ++stats_.stateChanges;
        }
        lit.Set("uTexST", m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        lit.Set("uSmoothness", Clamp01(m.smoothness));
        lit.Set("uUnlit", m.unlit ? 1 : 0);
        lit.Set("uWorldUv", tex && m.textureInWorld ? 1 : 0);
        it->draw->Draw();
        stats_.triangles += it->draw->indexCount() / 3;
        ++stats_.meshes;
        ++stats_.drawCalls;
    }
}

// Builds all particle systems' squares on the CPU into one list and draws them with a single call.
// Fog and camera position are not set here, since they stay in the program from DrawView.
void SceneRenderer::DrawParticles(const Mat4& viewProj, Vec3 camRight, Vec3 camUp) {
    particleVerts_.clear();
    for (ParticleSystem* ps : Engine::Get().FindObjectsOfType<ParticleSystem>()) {
        if (!ps->enabled()) continue;
        float shape = ps->squares ? 1.0f : 0.0f;
        for (const Particle& p : ps->particles()) {
            float half = ps->SizeOf(p) * 0.5f;
            if (half <= 0) continue;
            Color c = ps->ColorOf(p);
            float a = p.rotation * kDeg2Rad;
            float cs = std::cos(a), sn = std::sin(a);
            // Turns the camera's right and up axes by the particle's rotation within the screen
            // plane. At 90 degrees r points along camera up and u along camera left, so the square
            // is turned a quarter anticlockwise and still faces the camera.
            Vec3 r = (camRight * cs + camUp * sn) * half;
            Vec3 u = (camUp * cs - camRight * sn) * half;
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            // Two triangles share the diagonal from corner 0 to corner 2. Each particle therefore
            // adds 6 vertices of 10 floats, 60 floats in all.
            for (int k : {0, 1, 2, 0, 2, 3}) {
                particleVerts_.insert(particleVerts_.end(),
                                      {corners[k].x, corners[k].y, corners[k].z, uv[k][0], uv[k][1],
                                       shape, c.r, c.g, c.b, c.a});
            }
            ++stats_.particles;
        }
    }
    if (particleVerts_.empty()) return;
    particle_.Use();
    particle_.SetMat4("uViewProj", viewProj.m);
    StreamParticleVerts();
}

void SceneRenderer::StreamParticleVerts() {
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Gives the buffer new storage on each call, so the driver need not wait for an earlier draw
    // that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)),
                 particleVerts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / kParticleFloats));
    ++stats_.drawCalls;
}

// Returns the picture of that name, creating it on first use and giving it new storage when the
// size differs. The GL names survive a resize, so only the contents are lost.
SceneRenderer::Target& SceneRenderer::TargetFor(const std::string& name, int width, int height) {
    Target& t = targets_[name];
    if (t.fbo && t.width == width && t.height == height) return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = width;
    t.height = height;
    // New storage has no picture in it, so Render must draw this target now even if renderEvery
    // would let it wait.
    t.drawn = false;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

// Runs the frame in a fixed order: gather, track, splats, lights, shadows, texture cameras, main
// camera. Each step uses what the earlier ones left in the members, so they cannot be swapped
// freely.
void SceneRenderer::Render(int width, int height, TextureCache& textures,
                           const std::string& contentDir) {
    stats_ = {};
    GLint screenFbo = 0;
    // The shadow and texture passes bind framebuffers of their own, so the caller's is remembered
    // here and bound again before the last view. It need not be framebuffer 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    Camera* cam = ready_ && Engine::Exists() ? Camera::main() : nullptr;
    if (!cam) {
        glClearColor(0.53f, 0.72f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.hadCamera = true;
    // A failed rebuild is logged once, since BuildLit notes the new tap count before it compiles
    // and this test is then false on the next frame.
    if (shadowTaps != builtShadowTaps_) {
        std::string error;
        if (!BuildLit(&error)) Log::Error("render: " + error);
    }
    Gather(contentDir);
    TrackItems();
    // The painter keeps a running total, so the difference across the update is this frame's
    // count.
    long painted = splats_.stampsPainted;
    splats_.Update(textures);
    stats_.splatStamps = splats_.stampsPainted - painted;
    GatherLights();

    Sun sun;
    Light* light = Light::main();
    sun.present = light != nullptr;
    // Without a main light the scene is still lit from a default direction at intensity 0.9, but
    // it has no shadows, and the sky shows no sun because present is false.
    sun.dir = light ? light->WorldDirection() : Vec3{-0.35f, -1.0f, 0.45f}.Normalized();
    sun.color = light ? light->color : Color{1.0f, 0.96f, 0.88f, 1};
    sun.intensity = light ? std::max(0.0f, light->intensity) : 0.9f;

    // Shadows: an orthographic map around the part of the main camera's view that gets shadows
    // (a sphere round that slice of the frustum). The map moves in steps of an eighth of that
    // sphere, each a whole number of texels, so that the still map is kept between steps and
    // shadow edges do not crawl. Insets and previews reuse it.
    sun.shadows = light && light->shadows && light->shadowStrength > 0;
    sun.strength = light ? Clamp01(light->shadowStrength) : 0.0f;
    if (sun.shadows) {
        Transform& ct = cam->transform();
        float reach = std::max(10.0f, light->shadowDistance);
        float aspect = static_cast<float>(width) / std::max(1, height);
        float tanY = std::tan(Clamp(cam->fieldOfView, 1, 179) * 0.5f * kDeg2Rad);
        float tanX = tanY * aspect;
        // The sphere through the far corners of the slice, centred on the view axis.
        float farHalf2 = reach * reach * (tanX * tanX + tanY * tanY);
        // The point on the view axis equally far from the camera and the far corners: solving a*a
        // = (reach - a)^2 + farHalf2 for a. In a wide view that point lies beyond the far plane,
        // and it is held at reach.
        float along = std::min(reach, (reach * reach + farHalf2) * 0.5f / reach);
        float radius = std::sqrt((reach - along) * (reach - along) + farHalf2);
        // When the centre was held at reach, the camera itself can be further away than the
        // corners, so the radius grows to include it. At 60 degrees, 16:9 and reach 50 the corners
        // are 58.9 away, more than along = 50, and the next line rounds that to 60.
        radius = std::max(radius, along);
        // In whole metres of four, so that a field of view that widens with speed does not
        // change the map every frame.
        radius = std::ceil(radius / 4) * 4;
        Vec3 center = ct.position() + ct.forward() * along;
        // With the sun almost straight up or down, the up vector would be nearly parallel to the
        // direction and give no stable rotation, so forward takes its place.
        Quat lrot = Quat::LookRotation(sun.dir,
                                       std::fabs(sun.dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
        // The sun's view only rotates and stays at the world origin. That fixes the grid of steps
        // in the world; if the view followed the camera, the snapping below would have nothing to
        // hold on to.
        Mat4 lview = Mat4::View({0, 0, 0}, lrot);
        Vec3 lc = lview.TransformPoint(center);
        // The sphere's centre may sit anywhere in its step, so the map reaches half a step
        // further than the sphere.
        float half = radius * 1.0625f;
        sun.texelWorld = 2 * half / static_cast<float>(shadowMapSize);
        // An even number of texels, so half a step is a whole number too. Radius 60 gives half =
        // 63.75; with 2048 texels a texel is 0.0623 metres, 3.75 metres round to 60 texels, and
        // the step is 120 texels or about 7.47 metres.
        float step =
            2 * sun.texelWorld * std::max(1.0f, std::round(radius * 0.0625f / sun.texelWorld));
        // Moves the value to the middle of its step, so it shifts by at most half a step. In steps
        // of 8, anything from 16 up to 24 becomes 20, and floor keeps this even across zero.
        auto snap = [step](float v) { return std::floor(v / step) * step + step * 0.5f; };
        lc = {snap(lc.x), snap(lc.y), snap(lc.z)};
        // The depth range starts 150 units ahead of the sphere on the sun's side, so that tall or
        // distant casters outside the sphere still throw shadows into it, and ends 50 units past
        // it.
        Mat4 lproj = Mat4::Ortho(lc.x - half, lc.x + half, lc.y - half, lc.y + half,
                                 lc.z - half - 150, lc.z + half + 50);
        sun.lightViewProj = lproj * lview;
        ShadowPass(sun.lightViewProj);
    }

    // Cameras that draw into pictures, then the window's camera.
    for (auto& [name, t] : targets_)
        t.used = false;
    for (Camera* c : Engine::Get().FindObjectsOfType<Camera>()) {
        // The main camera is left out even when it names a target, because it is drawn into the
        // window below.
        if (!c->enabled() || c->targetTexture.empty() || c == cam) continue;
        int tw = std::clamp(static_cast<int>(c->targetSize.x), 16, 2048);
        int th = std::clamp(static_cast<int>(c->targetSize.y), 16, 2048);
        Target& t = TargetFor(c->targetTexture, tw, th);
        t.used = true;
        // With renderEvery at 3, the picture drawn at age 0 is lent again at ages 1 and 2 and
        // drawn anew when age reaches 3. A target that has not been drawn yet does not wait.
        if (t.drawn && ++t.age < std::max(1, c->renderEvery)) {
            textures.Lend("@" + c->targetTexture, t.color, tw, th);
            continue;
        }
        t.drawn = true;
        t.age = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        DrawView(*c, tw, th, sun, textures, contentDir);
        textures.Lend("@" + c->targetTexture, t.color, tw, th);
    }
    // Pictures without an enabled camera this frame are lent with id 0, so that materials do not
    // go on showing an old image. The GL objects stay for when the camera returns.
    for (auto& [name, t] : targets_)
        if (!t.used) textures.Lend("@" + name, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screenFbo));
    DrawView(*cam, width, height, sun, textures, contentDir);
}

// Uniforms belong to a program, so DrawView calls this for each lit build and not just once per
// view. It leaves the given program in use.
void SceneRenderer::SetViewUniforms(GlShader& lit, const Mat4& viewProj, const Sun& sun,
                                    Vec3 camPos, const AtmosphereValues& atmo) {
    lit.Use();
    lit.SetMat4("uViewProj", viewProj.m);
    lit.SetMat4("uLightViewProj", sun.lightViewProj.m);
    // The bias follows the texel size in the world, so it fits near and far shadow distances
    // alike: texels of 0.0623 metres give about 0.093 metres.
    lit.Set("uNormalBias", sun.texelWorld * 1.5f);
    lit.Set("uShadowsOn", sun.shadows ? 1 : 0);
    lit.Set("uShadowStrength", sun.shadows ? sun.strength : 0.0f);
    lit.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(1, shadowTexSize_)));
    lit.Set("uLightDir", sun.dir.x, sun.dir.y, sun.dir.z);
    Vec3 lc = Linear(sun.color, sun.intensity);
    lit.Set("uLightColor", lc.x, lc.y, lc.z);
    Vec3 sky = Linear(atmo.skyTop, atmo.ambientIntensity);
    Vec3 ground = Linear(atmo.ground, atmo.ambientIntensity);
    lit.Set("uSkyAmbient", sky.x, sky.y, sky.z);
    lit.Set("uGroundAmbient", ground.x, ground.y, ground.z);
    lit.Set("uCameraPos", camPos.x, camPos.y, camPos.z);
    lit.Set("uFogOn", atmo.fog ? 1 : 0);
    lit.Set("uFogColor", atmo.fogColor.r, atmo.fogColor.g, atmo.fogColor.b);
    lit.Set("uFogRange", atmo.fogStart, atmo.fogEnd);
    // Wrapped at 1000 seconds, because a float loses fine steps as it grows and animation would
    // turn jerky after long play. A time of 1003.25 is passed as 3.25.
    lit.Set("uTime", static_cast<float>(std::fmod(Time::time(), 1000.0)));
}

// Draws the scene as one camera sees it into whichever framebuffer is bound. The order is sky,
// opaque meshes, trails, see-through meshes, particles, flares, and the GL state it changes is set
// again at the start of each view.
void SceneRenderer::DrawView(Camera& cam, int width, int height, const Sun& sun,
                             TextureCache& textures, const std::string& contentDir) {
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    cam.aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    AtmosphereValues atmo = AtmosphereValues::For(Atmosphere::main(), &cam);
    Transform& ct = cam.transform();
    Vec3 camPos = ct.position();
    // Keeps the near plane above zero and the far plane beyond it; the projection would otherwise
    // divide by zero.
    float nearP = std::max(0.01f, cam.nearClipPlane);
    float farP = std::max(nearP + 0.1f, cam.farClipPlane);
    Mat4 proj = Mat4::Perspective(Clamp(cam.fieldOfView, 1, 179),
                                  static_cast<float>(width) / std::max(1, height), nearP, farP);
    Mat4 view = Mat4::View(camPos, ct.rotation());
    Mat4 viewProj = proj * view;

    std::vector<const Item*> opaque, transparent;
    Frustum seen(viewProj);
    // Pixels per metre at a metre's distance, for the size of a part on screen.
    float pixelsAtOne = static_cast<float>(height) * 0.5f /
                        std::tan(Clamp(cam.fieldOfView, 1, 179) * 0.5f * kDeg2Rad);
    PickViewLights(seen, camPos);
    if (&cam == Camera::main()) stats_.pointLights = static_cast<int>(viewLights_.size());
    for (Item& it : items_) {
        if (!seen.SphereVisible(it.center, it.radius)) continue;
        // Set afresh for each view, as the items are shared between cameras and a small inset may
        // have chosen the coarse mesh just before.
        it.draw = it.mesh;
        // Compares the radius in pixels with kLodPixels after multiplying both sides by the
        // distance, which avoids a division. The lower limit of 0.01 covers a camera sitting at
        // the part's centre.
        if (it.lod && it.radius * pixelsAtOne <
                          kLodPixels * std::max(0.01f, Vec3::Distance(it.center, camPos)))
            it.draw = it.lod;
        if (it.material->transparent) {
            it.distance = Vec3::Distance(it.center, camPos);
            transparent.push_back(&it);
        } else {
            opaque.push_back(&it);
        }
    }

    // Sky.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    Mat4 invViewProj = viewProj.Inverse();
    sky_.SetMat4("uInvViewProj", invViewProj.m);
    sky_.Set("uCameraPos", camPos.x, camPos.y, camPos.z);
    sky_.Set("uTop", atmo.skyTop.r, atmo.skyTop.g, atmo.skyTop.b);
    sky_.Set("uHorizon", atmo.skyHorizon.r, atmo.skyHorizon.g, atmo.skyHorizon.b);
    sky_.Set("uGround", atmo.ground.r, atmo.ground.g, atmo.ground.b);
    sky_.Set("uSunDir", sun.dir.x, sun.dir.y, sun.dir.z);
    // Capped at 1 so that a strong light does not overdrive the sun in the sky; the meshes get the
    // full intensity through SetViewUniforms.
    float sunGlow = sun.present ? std::min(1.0f, sun.intensity) : 0.0f;
    sky_.Set("uSunColor", sun.color.r * sunGlow, sun.color.g * sunGlow, sun.color.b * sunGlow);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;

    // Meshes.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (int k = 0; k < kLitBuilds; ++k)
        if (lit_[k].id()) SetViewUniforms(lit_[k], viewProj, sun, camPos, atmo);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, movingDrawn_ ? frameMap_.tex : stillMap_.tex);
    glActiveTexture(GL_TEXTURE0);
    // The view's point and spot lights: uploaded once; each draw picks its own.
    for (int k = 0; k < kLitBuilds; ++k)
        itemMask_[k] = itemCount_[k] = -1;
    {
        // The arrays have room for kMaxPointLights, so viewLights_ must not hold more. Unused
        // entries stay zero and are not uploaded.
        float pos[kMaxPointLights * 4] = {}, col[kMaxPointLights * 4] = {},
                                    dir[kMaxPointLights * 4] = {};
        for (size_t i = 0; i < viewLights_.size(); ++i) {
            const PointLight& l = viewLights_[i];
            float* p = pos + i * 4;
            float* c = col + i * 4;
            float* d = dir + i * 4;
            p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z;
            // Stores the inverse square of the range, 0.01 for a range of 10, so the shader can
            // scale a squared distance without dividing. A range of zero gives 10000 and not
            // infinity.
            p[3] = 1.0f / std::max(1e-4f, l.range * l.range);
            c[0] = l.color.x, c[1] = l.color.y, c[2] = l.color.z, c[3] = l.coneSlope;
            d[0] = l.direction.x, d[1] = l.direction.y, d[2] = l.direction.z, d[3] = l.coneOffset;
        }
        if (!viewLights_.empty()) {
            auto n = static_cast<GLsizei>(viewLights_.size());
            // kLitLights is the lowest index that has its own bit set, so the loop can start
            // there; higher indices may lack the bit and are tested.
            for (int k = kLitLights; k < kLitBuilds; ++k) {
                if (!(k & kLitLights) || !lit_[k].id()) continue;
                lit_[k].Use();
                glUniform4fv(lit_[k].Location("uPointPos[0]"), n, pos);
                glUniform4fv(lit_[k].Location("uPointColor[0]"), n, col);
                glUniform4fv(lit_[k].Location("uPointDir[0]"), n, dir);
            }
        }
    }
    // The loops above leave some other program in use, so the program and litNow_ are brought back
    // into step before drawing. The remembered texture is cleared because other passes may have
    // bound their own on unit 0.
    lit_[0].Use();
    litNow_ = &lit_[0];
    boundTexture_ = 0;
    DrawItems(opaque, textures, contentDir);

    // Trails lie on what is drawn so far; they and the particles and flares after them share
    // the particle program.
    particle_.Use();
    particle_.SetMat4("uViewProj", viewProj.m);
    particle_.Set("uCameraPos", camPos.x, camPos.y, camPos.z);
    particle_.Set("uFogOn", atmo.fog ? 1 : 0);
    particle_.Set("uFogColor", atmo.fogColor.r, atmo.fogColor.g, atmo.fogColor.b);
    particle_.Set("uFogRange", atmo.fogStart, atmo.fogEnd);
    DrawTrails(seen);
    // The trails used the particle program, so the lit one has to be in use again for litNow_ to
    // be true.
    lit_[0].Use();
    litNow_ = &lit_[0];

    // See-through meshes, farthest first, over everything opaque.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item* a, const Item* b) { return a->distance > b->distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by opaque ones, but write no depth themselves, so they
    // do not cut holes into what is blended later.
    glDepthMask(GL_FALSE);
    DrawItems(transparent, textures, contentDir);

    // Particles face the camera.
    glDisable(GL_CULL_FACE);
    DrawParticles(viewProj, ct.right(), ct.up());
    DrawFlares(viewProj, camPos, ct.right(), ct.up());

    // The mask is put back on because a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // Unbinds the textures so that a picture or shadow map is not still bound for reading when a
    // later pass draws into it. Unit 0 comes last and so stays the active one, which other code
    // commonly expects.
    for (GLenum unit : {GL_TEXTURE3, GL_TEXTURE1, GL_TEXTURE0}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

}  // namespace th
