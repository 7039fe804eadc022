#include "platform/render/SplatPainter.h"

#include "platform/render/Gl.h"

#include <algorithm>
#include <cmath>

#include "platform/render/EffectShaders.h"
#include "platform/render/TextureCache.h"

namespace th {

SplatPainter::~SplatPainter() {
    for (auto& [serial, g] : gpu_)
        Free(g.map);
    for (auto& [key, t] : scratch_)
        Free(t);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SplatPainter::Init(std::string* error) {
    if (!brush_.Build("splat brush", shaders::kBrushVertex, shaders::kBrushFragment, error))
        return false;
    glGenVertexArrays(1, &vao_);
    brush_.Use();
    brush_.Set("uCopy", 0);
    return true;
}

std::string SplatPainter::CacheName(const RenderTexture& rt) {
    return "@rt" + std::to_string(rt.serial());
}

void SplatPainter::Free(Target& t) {
    if (t.tex) glDeleteTextures(1, &t.tex);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    t = {};
}

SplatPainter::Target SplatPainter::MakeTarget(int width, int height, bool isFloat) {
    Target t;
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, isFloat ? GL_RGBA32F : GL_RGBA8, width, height, 0, GL_RGBA,
                 isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

SplatPainter::Gpu& SplatPainter::Make(const RenderTexture& rt) {
    Gpu& g = gpu_[rt.serial()];
    if (g.map.tex) return g;
    g.width = rt.width();
    g.height = rt.height();
    g.isFloat = rt.format() == RenderTextureFormat::ARGBFloat;
    g.map = MakeTarget(g.width, g.height, g.isFloat);
    return g;
}

const SplatPainter::Target& SplatPainter::Scratch(const Gpu& g) {
    std::uint64_t key = (static_cast<std::uint64_t>(g.width) << 32) |
                        (static_cast<std::uint64_t>(g.height) << 1) | (g.isFloat ? 1u : 0u);
    Target& t = scratch_[key];
    if (!t.tex) t = MakeTarget(g.width, g.height, g.isFloat);
    return t;
}

void SplatPainter::Paint(Gpu& g, const BrushStamp& s) {
    float cx = s.coordinate.x * static_cast<float>(g.width);
    float cy = s.coordinate.y * static_cast<float>(g.height);
    float r = std::max(0.0f, s.size) + 1;
    int x0 = 0, y0 = 0, x1 = g.width, y1 = g.height;
    if (!wholeTexture) {
        x0 = std::clamp(static_cast<int>(std::floor(cx - r)), 0, g.width);
        y0 = std::clamp(static_cast<int>(std::floor(cy - r)), 0, g.height);
        x1 = std::clamp(static_cast<int>(std::ceil(cx + r)), 0, g.width);
        y1 = std::clamp(static_cast<int>(std::ceil(cy + r)), 0, g.height);
        if (x0 >= x1 || y0 >= y1) return;  // wholly off the map: nothing changes
    }
    // The copy: the map's texels under the brush (or all of them) into the scratch texture.
    const Target& scratch = Scratch(g);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.map.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch.fbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Drawn back through the brush.
    glBindFramebuffer(GL_FRAMEBUFFER, g.map.fbo);
    glViewport(0, 0, g.width, g.height);
    auto ndc = [](int v, int size) { return 2.0f * static_cast<float>(v) / size - 1.0f; };
    brush_.Set("uRect", ndc(x0, g.width), ndc(y0, g.height), ndc(x1, g.width), ndc(y1, g.height));
    brush_.Set("uCoordinate", s.coordinate.x, s.coordinate.y);
    brush_.Set("uTexels", static_cast<float>(g.width), static_cast<float>(g.height));
    brush_.Set("uSize", s.size);
    brush_.Set("uStrength", s.strength);
    brush_.Set("uColor", s.color.r, s.color.g, s.color.b, s.color.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch.tex);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stampsPainted;
}

void SplatPainter::Update(TextureCache& textures) {
    const auto& live = RenderTexture::Live();
    // Forget the textures of render textures that are gone.
    for (auto it = gpu_.begin(); it != gpu_.end();) {
        bool alive = std::any_of(live.begin(), live.end(), [&](const RenderTexture* rt) {
            return rt->serial() == it->first;
        });
        if (alive) {
            ++it;
            continue;
        }
        textures.Lend("@rt" + std::to_string(it->first), 0, 0, 0);
        Free(it->second.map);
        it = gpu_.erase(it);
    }
    if (live.empty()) return;
    GLint fbo = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool painting = false;
    for (RenderTexture* rt : live) {
        Gpu& g = Make(*rt);
        textures.Lend(CacheName(*rt), g.map.tex, g.width, g.height);
        if (rt->pending().empty()) continue;
        if (!painting) {
            painting = true;
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            brush_.Use();
            glBindVertexArray(vao_);
        }
        for (const BrushStamp& s : rt->TakePending())
            Paint(g, s);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (painting) {
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

unsigned SplatPainter::TextureOf(const RenderTexture& rt) const {
    auto it = gpu_.find(rt.serial());
    return it == gpu_.end() ? 0 : it->second.map.tex;
}

bool SplatPainter::Read(const RenderTexture& rt, std::vector<float>* out) const {
    auto it = gpu_.find(rt.serial());
    if (it == gpu_.end()) return false;
    const Gpu& g = it->second;
    out->assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 4, 0.0f);
    GLint fbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.map.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_FLOAT, out->data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    return true;
}

}  // namespace th
