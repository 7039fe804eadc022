// The scene renderer's effects: point and spot lights, trails and lens flares.
#include "platform/render/Gl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Frustum.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace th {

namespace {

Vec3 LinearColor(Color c, float scale) {
    return {std::pow(c.r, 2.2f) * scale, std::pow(c.g, 2.2f) * scale, std::pow(c.b, 2.2f) * scale};
}

// Appends one vertex in the particle program's layout: position, uv and shape, colour.
void Vert(std::vector<float>& v, Vec3 p, float u, float w, float shape, Color c, float alpha) {
    v.insert(v.end(), {p.x, p.y, p.z, u, w, shape, c.r, c.g, c.b, alpha});
}

}  // namespace

void SceneRenderer::GatherLights() {
    frameLights_.clear();
    for (Light* l : Engine::Get().FindObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        LightType kind = l->Kind();
        // A light at 0 (a blinking lamp in its dark half, the unlit half of a light bar) or
        // without reach lights nothing and costs nothing.
        if (kind == LightType::Directional || l->intensity <= 0 || l->range <= 0) continue;
        PointLight p;
        Transform& t = l->transform();
        p.position = t.position();
        p.range = l->range;
        p.color = LinearColor(l->color, l->intensity);
        if (kind == LightType::Spot) {
            float half = Clamp(l->spotAngle, 1, 179) * 0.5f * kDeg2Rad;
            // Full brightness only near the axis, fading over the outer half of the cone.
            float outer = std::cos(half), inner = std::cos(half * 0.5f);
            p.coneSlope = 1.0f / std::max(1e-4f, inner - outer);
            p.coneOffset = -outer * p.coneSlope;
            p.direction = t.forward().Normalized();
        }
        frameLights_.push_back(p);
    }
}

void SceneRenderer::PickViewLights(const Frustum& seen, Vec3 camPos) {
    viewLights_.clear();
    for (PointLight l : frameLights_) {
        if (!seen.SphereVisible(l.position, l.range)) continue;
        l.distance = Vec3::Distance(l.position, camPos);
        viewLights_.push_back(l);
    }
    // The nearest first; as many as the shader takes.
    std::sort(viewLights_.begin(), viewLights_.end(),
              [](const PointLight& a, const PointLight& b) { return a.distance < b.distance; });
    if (viewLights_.size() > static_cast<size_t>(kMaxPointLights))
        viewLights_.resize(kMaxPointLights);
}

GlShader& SceneRenderer::UseLitFor(const Item& it, int surface) {
    int mask = 0, count = 0, taken = 0;
    if (!it.material->unlit)
        for (size_t i = 0; i < viewLights_.size() && taken < kMaxLightsPerDraw; ++i) {
            const PointLight& l = viewLights_[i];
            float reach = l.range + it.radius;
            Vec3 d = l.position - it.center;
            if (Vec3::Dot(d, d) >= reach * reach) continue;
            mask |= 1 << i;
            count = static_cast<int>(i) + 1;
            ++taken;
        }
    // Nothing reaches it: the program without point lights; no splat map: the one without ruts.
    int k = surface | (count ? kLitLights : 0) |
            (it.material->splat && splats_.TextureOf(*it.material->splat) ? kLitSplat : 0);
    GlShader& prog = lit_[k];
    if (&prog != litNow_) {
        prog.Use();
        litNow_ = &prog;
        ++stats_.stateChanges;
    }
    if (!count) return prog;
    if (mask != itemMask_[k]) {
        glUniform1i(prog.Location("uPointMask"), mask);
        itemMask_[k] = mask;
    }
    if (count != itemCount_[k]) {
        glUniform1i(prog.Location("uPointCount"), count);
        itemCount_[k] = count;
    }
    return prog;
}

void SceneRenderer::DrawTrails(const Frustum& seen) {
    particleVerts_.clear();
    float now = Time::time();
    int segments = 0;
    for (TrailRenderer* tr : Engine::Get().FindObjectsOfType<TrailRenderer>()) {
        if (!tr->enabled()) continue;
        const TrailPoints& pts = tr->points();
        int n = pts.size();
        if (n < 2 || tr->color.a <= 0) continue;
        // Out of view: nothing more than its bounds.
        Vec3 lo = pts.at(0).position, hi = lo;
        bool marked = false;
        for (int i = 0; i < n; ++i) {
            const TrailPoint& p = pts.at(i);
            lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y),
                  std::min(lo.z, p.position.z)};
            hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y),
                  std::max(hi.z, p.position.z)};
            marked = marked || p.strength > 0;
        }
        if (!marked) continue;
        Vec3 mid = (lo + hi) * 0.5f;
        float radius = (hi - lo).Length() * 0.5f + tr->width;
        if (!seen.SphereVisible(mid, radius)) continue;
        float life = std::max(1e-3f, tr->time);
        float half = tr->width * 0.5f;
        Vec3 lift{0, tr->lift, 0};
        auto alpha = [&](const TrailPoint& p) {
            return tr->color.a * p.strength * Clamp01(1.0f - (now - p.time) / life);
        };
        // Each point's side: across the ribbon's direction there, flat on the ground.
        auto side = [&](int i) {
            const TrailPoint& p = pts.at(i);
            Vec3 ahead = i + 1 < n && !pts.at(i + 1).starts ? pts.at(i + 1).position : p.position;
            Vec3 behind = !p.starts ? pts.at(i - 1).position : p.position;
            Vec3 dir = ahead - behind;
            dir.y = 0;
            if (dir.Length() < 1e-4f) return Vec3{half, 0, 0};
            dir = dir.Normalized();
            return Vec3{dir.z, 0, -dir.x} * half;
        };
        for (int i = 1; i < n; ++i) {
            const TrailPoint& b = pts.at(i);
            if (b.starts) continue;
            const TrailPoint& a = pts.at(i - 1);
            float aa = alpha(a), ab = alpha(b);
            if (aa <= 0.002f && ab <= 0.002f) continue;
            Vec3 sa = side(i - 1), sb = side(i);
            Vec3 pa = a.position + lift, pb = b.position + lift;
            const Color& c = tr->color;
            Vert(particleVerts_, pa - sa, 0, 0, 1, c, aa);
            Vert(particleVerts_, pa + sa, 1, 0, 1, c, aa);
            Vert(particleVerts_, pb + sb, 1, 1, 1, c, ab);
            Vert(particleVerts_, pa - sa, 0, 0, 1, c, aa);
            Vert(particleVerts_, pb + sb, 1, 1, 1, c, ab);
            Vert(particleVerts_, pb - sb, 0, 1, 1, c, ab);
            ++segments;
        }
    }
    stats_.trailSegments += segments;
    if (particleVerts_.empty()) return;
    // Over the ground, under everything see-through; pulled towards the camera so that it wins
    // against the surface it lies on.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    particle_.Use();
    StreamParticleVerts();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawFlares(const Mat4& viewProj, Vec3 camPos, Vec3 camRight, Vec3 camUp) {
    particleVerts_.clear();
    Frustum seen(viewProj);
    for (LensFlare* f : Engine::Get().FindObjectsOfType<LensFlare>()) {
        if (!f->enabled()) continue;
        float r = f->Radius();
        if (r <= 0 || f->color.a <= 0) continue;
        Vec3 at = f->transform().position();
        if (!seen.SphereVisible(at, r)) continue;
        // A little towards the camera, so the lamp's own housing does not hide its glow.
        Vec3 toCam = camPos - at;
        float d = toCam.Length();
        if (d > 1e-3f) at = at + toCam * (std::min(r, d * 0.5f) / d);
        Vec3 x = camRight * r, y = camUp * r;
        const Color& c = f->color;
        Vert(particleVerts_, at - x - y, 0, 0, 2, c, c.a);
        Vert(particleVerts_, at + x - y, 1, 0, 2, c, c.a);
        Vert(particleVerts_, at + x + y, 1, 1, 2, c, c.a);
        Vert(particleVerts_, at - x - y, 0, 0, 2, c, c.a);
        Vert(particleVerts_, at + x + y, 1, 1, 2, c, c.a);
        Vert(particleVerts_, at - x + y, 0, 1, 2, c, c.a);
        ++stats_.flares;
    }
    if (particleVerts_.empty()) return;
    // Added to what is behind; hidden by what is in front.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    particle_.Use();
    particle_.SetMat4("uViewProj", viewProj.m);
    StreamParticleVerts();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace th
