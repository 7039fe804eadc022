#include "platform/render/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/AtmosphereValues.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"

namespace th {

namespace {

Vec3 Linear(Color c, float scale = 1) {
    return {std::pow(c.r, 2.2f) * scale, std::pow(c.g, 2.2f) * scale, std::pow(c.b, 2.2f) * scale};
}

// Floats per particle vertex: position 3, uv and shape 3, colour 4.
constexpr int kParticleFloats = 10;

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(std::string* error) {
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error) ||
        !depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error))
        return false;
    for (int i = 0; i < kMeshShapeCount; ++i) {
        meshes_[i] = std::make_unique<GpuMesh>();
        meshes_[i]->Upload(BuildPrimitive(static_cast<MeshShape>(i)));
    }
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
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
    lit_.Use();
    lit_.Set("uTex", 0);
    lit_.Set("uShadow", 1);
    ready_ = true;
    return true;
}

void SceneRenderer::CreateShadowMap() {
    if (shadowTex_ && shadowTexSize_ == shadowMapSize) return;
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    shadowTexSize_ = shadowMapSize;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowTexSize_, shadowTexSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::ShadowPass(const std::vector<Item>& items, const Mat4& lightViewProj) {
    CreateShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowTexSize_, shadowTexSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.SetMat4("uLightViewProj", lightViewProj.m);
    Frustum sun(lightViewProj);
    for (const Item& it : items) {
        if (!it.renderer->castShadows || StripThickness(it.shape) > 0) continue;
        if (!sun.SphereVisible(it.center, it.radius)) continue;
        if (it.renderer->material.transparent && it.renderer->material.color.a < 0.5f) continue;
        depth_.SetMat4("uModel", it.model.m);
        meshes_[static_cast<int>(it.shape)]->Draw();
        ++stats_.shadowCasters;
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::DrawItems(const std::vector<Item>& items, TextureCache& textures,
                              const std::string& contentDir) {
    for (const Item& it : items) {
        const Material& m = it.renderer->material;
        lit_.SetMat4("uModel", it.model.m);
        float nm[9];
        NormalMatrix(it.model, nm);
        lit_.SetMat3("uNormalMat", nm);
        lit_.Set("uColor", m.color.r, m.color.g, m.color.b, m.transparent ? m.color.a : 1.0f);
        const GpuTexture* tex = nullptr;
        if (!m.texture.empty())
            tex = textures.Get(contentDir + "/textures/" + m.texture + ".png", true,
                               "texture '" + m.texture + "'", "drawing the plain colour");
        lit_.Set("uHasTex", tex ? 1 : 0);
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, tex->id);
        }
        lit_.Set("uTexST", m.textureScale.x, m.textureScale.y, m.textureOffset.x,
                 m.textureOffset.y);
        lit_.Set("uSmoothness", Clamp01(m.smoothness));
        lit_.Set("uUnlit", m.unlit ? 1 : 0);
        meshes_[static_cast<int>(it.shape)]->Draw();
        ++stats_.meshes;
        ++stats_.drawCalls;
    }
}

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
            Vec3 r = (camRight * cs + camUp * sn) * half;
            Vec3 u = (camUp * cs - camRight * sn) * half;
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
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
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts_.size() * sizeof(float)),
                 particleVerts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts_.size() / kParticleFloats));
    ++stats_.drawCalls;
}

void SceneRenderer::Render(int width, int height, TextureCache& textures,
                           const std::string& contentDir) {
    stats_ = {};
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    Camera* cam = ready_ && Engine::Exists() ? Camera::main() : nullptr;
    if (!cam) {
        glClearColor(0.53f, 0.72f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.hadCamera = true;
    AtmosphereValues atmo = AtmosphereValues::For(Atmosphere::main(), cam);
    Light* light = Light::main();
    Vec3 sunDir = light ? light->WorldDirection() : Vec3{-0.35f, -1.0f, 0.45f}.Normalized();
    Color sunColor = light ? light->color : Color{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = light ? std::max(0.0f, light->intensity) : 0.9f;

    // Camera.
    Transform& ct = cam->transform();
    Vec3 camPos = ct.position();
    Quat camRot = ct.rotation();
    float nearP = std::max(0.01f, cam->nearClipPlane);
    float farP = std::max(nearP + 0.1f, cam->farClipPlane);
    Mat4 proj = Mat4::Perspective(Clamp(cam->fieldOfView, 1, 179),
                                  static_cast<float>(width) / std::max(1, height), nearP, farP);
    Mat4 view = Mat4::View(camPos, camRot);
    Mat4 viewProj = proj * view;

    // What to draw: everything for the shadow map (casters outside the view still throw
    // shadows into it), what the camera can see for the main pass.
    std::vector<Item> all, opaque, transparent;
    Frustum seen(viewProj);
    for (MeshRenderer* mr : Engine::Get().FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled()) continue;
        MeshShape shape = mr->ParsedShape();
        Transform& t = mr->transform();
        Vec3 scale = Vec3::Scale(t.lossyScale(), PrimitiveScale(shape, mr->size));
        Item it{mr, shape, Mat4::TRS(t.position(), t.rotation(), scale), {}, 0, 0};
        bool strip = StripThickness(shape) > 0;
        BoundingSphere(it.model, {0, strip ? 0.5f : 0.0f, 0}, &it.center, &it.radius);
        all.push_back(it);
        if (!seen.SphereVisible(it.center, it.radius)) continue;
        if (mr->material.transparent) {
            it.distance = Vec3::Distance(it.center, camPos);
            transparent.push_back(it);
        } else {
            opaque.push_back(it);
        }
    }

    // Shadows: an orthographic map over the part of the world in front of the camera, moved in
    // whole texels so that shadow edges do not crawl as the camera moves.
    bool shadows = light && light->shadows && light->shadowStrength > 0;
    Mat4 lightViewProj;
    float texelWorld = 0;
    if (shadows) {
        float radius = std::max(5.0f, light->shadowDistance * 0.5f);
        Vec3 center = camPos + ct.forward() * (radius * 0.8f);
        Quat lrot =
            Quat::LookRotation(sunDir, std::fabs(sunDir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
        Mat4 lview = Mat4::View({0, 0, 0}, lrot);
        Vec3 lc = lview.TransformPoint(center);
        texelWorld = 2 * radius / static_cast<float>(shadowMapSize);
        lc.x = std::floor(lc.x / texelWorld) * texelWorld;
        lc.y = std::floor(lc.y / texelWorld) * texelWorld;
        Mat4 lproj = Mat4::Ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                 lc.z - radius - 150, lc.z + radius + 50);
        lightViewProj = lproj * lview;
        ShadowPass(all, lightViewProj);
        glViewport(0, 0, width, height);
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
    sky_.Set("uSunDir", sunDir.x, sunDir.y, sunDir.z);
    float sunGlow = light ? std::min(1.0f, sunIntensity) : 0.0f;
    sky_.Set("uSunColor", sunColor.r * sunGlow, sunColor.g * sunGlow, sunColor.b * sunGlow);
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
    lit_.Use();
    lit_.SetMat4("uViewProj", viewProj.m);
    lit_.SetMat4("uLightViewProj", lightViewProj.m);
    lit_.Set("uNormalBias", texelWorld * 1.5f);
    lit_.Set("uShadowsOn", shadows ? 1 : 0);
    lit_.Set("uShadowStrength", shadows ? Clamp01(light->shadowStrength) : 0.0f);
    lit_.Set("uShadowTexel", 1.0f / static_cast<float>(std::max(1, shadowTexSize_)));
    lit_.Set("uLightDir", sunDir.x, sunDir.y, sunDir.z);
    Vec3 lc = Linear(sunColor, sunIntensity);
    lit_.Set("uLightColor", lc.x, lc.y, lc.z);
    Vec3 sky = Linear(atmo.skyTop, atmo.ambientIntensity);
    Vec3 ground = Linear(atmo.ground, atmo.ambientIntensity);
    lit_.Set("uSkyAmbient", sky.x, sky.y, sky.z);
    lit_.Set("uGroundAmbient", ground.x, ground.y, ground.z);
    lit_.Set("uCameraPos", camPos.x, camPos.y, camPos.z);
    lit_.Set("uFogOn", atmo.fog ? 1 : 0);
    lit_.Set("uFogColor", atmo.fogColor.r, atmo.fogColor.g, atmo.fogColor.b);
    lit_.Set("uFogRange", atmo.fogStart, atmo.fogEnd);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    DrawItems(opaque, textures, contentDir);

    // See-through meshes, farthest first, over everything opaque.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawItems(transparent, textures, contentDir);

    // Particles face the camera.
    glDisable(GL_CULL_FACE);
    particle_.Use();
    particle_.Set("uCameraPos", camPos.x, camPos.y, camPos.z);
    particle_.Set("uFogOn", atmo.fog ? 1 : 0);
    particle_.Set("uFogColor", atmo.fogColor.r, atmo.fogColor.g, atmo.fogColor.b);
    particle_.Set("uFogRange", atmo.fogStart, atmo.fogEnd);
    DrawParticles(viewProj, ct.right(), ct.up());

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace th
