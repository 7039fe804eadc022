/*
 * Keeps one GPU texture for each live render texture and paints the queued brush stamps into it.
 * Update drives the work: it drops textures whose owner is gone, creates missing ones, lends them
 * to the texture cache and hands waiting stamps to PaintAll, which groups them into batches for
 * Paint. Paint first copies the affected rectangle to a scratch texture, because a texture cannot
 * be sampled while it is being drawn into. Init must have succeeded before stamps are painted, and
 * the GL context must be current for each call that touches the GPU, the destructor included.
 */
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
    // The core profile refuses to draw without a vertex array bound, so this one is bound for the
    // brush even though no attributes are set up in it.
    glGenVertexArrays(1, &vao_);
    brush_.Use();
    // A sampler's unit is stored in the program, so setting it once is enough; Paint binds the
    // scratch texture on unit 0.
    brush_.Set("uCopy", 0);
    return true;
}

std::string SplatPainter::CacheName(const RenderTexture& rt) {
    return "@rt" + std::to_string(rt.serial());
}

// Resets the names to 0, so freeing the same target again does nothing.
void SplatPainter::Free(Target& t) {
    if (t.tex) glDeleteTextures(1, &t.tex);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    t = {};
}

// Leaves the new framebuffer bound and the clear colour at 0. Callers have to bind their own
// target afterwards.
SplatPainter::Target SplatPainter::MakeTarget(int width, int height, bool isFloat) {
    Target t;
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, isFloat ? GL_RGBA32F : GL_RGBA8, width, height, 0, GL_RGBA,
                 isFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    glClearColor(0, 0, 0, 0);
    // Storage created from a null pointer has undefined contents, so the map has to be cleared
    // before stamps add to it.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

// Size and format are read only when the map is first made; later calls return it as it is.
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
    // Packs width, height and format into one key: 512 x 256 in float gives 512 in the upper half
    // and 256 x 2 + 1 = 513 in the lower. Maps of equal size and format share a scratch texture,
    // so its contents count only within one Paint.
    std::uint64_t key = (static_cast<std::uint64_t>(g.width) << 32) |
                        (static_cast<std::uint64_t>(g.height) << 1) | (g.isFloat ? 1u : 0u);
    Target& t = scratch_[key];
    if (!t.tex) t = MakeTarget(g.width, g.height, g.isFloat);
    return t;
}

void SplatPainter::Paint(Gpu& g, const BrushStamp* first, const BrushStamp* last, int x0, int y0,
                         int x1, int y1) {
    // The copy: the map's texels under the brushes (or all of them) into the scratch texture.
    const Target& scratch = Scratch(g);
    // Bound only after Scratch has run, since creating a target changes the framebuffer binding.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.map.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch.fbo);
    glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Drawn back through the brush.
    glBindFramebuffer(GL_FRAMEBUFFER, g.map.fbo);
    glViewport(0, 0, g.width, g.height);
    // Turns a texel edge into clip space: 256 of 1024 becomes -0.5, and 0 and 1024 become -1 and
    // 1.
    auto ndc = [](int v, int size) { return 2.0f * static_cast<float>(v) / size - 1.0f; };
    brush_.Set("uRect", ndc(x0, g.width), ndc(y0, g.height), ndc(x1, g.width), ndc(y1, g.height));
    brush_.Set("uTexels", static_cast<float>(g.width), static_cast<float>(g.height));
    float stamp[kBatch * 4], color[kBatch * 4];
    int n = 0;
    for (const BrushStamp* s = first; s != last && n < kBatch; ++s, ++n) {
        float* p = stamp + n * 4;
        float* c = color + n * 4;
        p[0] = s->coordinate.x, p[1] = s->coordinate.y, p[2] = s->size, p[3] = s->strength;
        // A brush only adds: a colour below 0 would break painting several at once.
        c[0] = std::max(0.0f, s->color.r), c[1] = std::max(0.0f, s->color.g);
        c[2] = std::max(0.0f, s->color.b), c[3] = std::max(0.0f, s->color.a);
    }
    brush_.Set("uCount", n);
    // The location of element 0 lets one call fill the first n elements; uCount must be the same
    // n.
    glUniform4fv(brush_.Location("uStamp[0]"), n, stamp);
    glUniform4fv(brush_.Location("uStampColor[0]"), n, color);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch.tex);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    stampsPainted += n;
    ++passes;
}

void SplatPainter::PaintAll(Gpu& g, const std::vector<BrushStamp>& stamps) {
    struct Box {
        int x0, y0, x1, y1;
        long area() const { return static_cast<long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0); }
    };
    auto square = [&](const BrushStamp& s) {
        float cx = s.coordinate.x * static_cast<float>(g.width);
        float cy = s.coordinate.y * static_cast<float>(g.height);
        // The size is a radius in texels while the coordinate runs 0..1. On a map 1024 wide,
        // coordinate 0.5 and size 10 give 501 to 523, with one texel of margin on each side.
        float r = std::max(0.0f, s.size) + 1;
        return Box{std::clamp(static_cast<int>(std::floor(cx - r)), 0, g.width),
                   std::clamp(static_cast<int>(std::floor(cy - r)), 0, g.height),
                   std::clamp(static_cast<int>(std::ceil(cx + r)), 0, g.width),
                   std::clamp(static_cast<int>(std::ceil(cy + r)), 0, g.height)};
    };
    if (wholeTexture) {
        for (const BrushStamp& s : stamps)
            Paint(g, &s, &s + 1, 0, 0, g.width, g.height);
        return;
    }
    // Batches in order: a stamp joins the batch while the square round them all stays within
    // four times their own squares' area.
    size_t start = 0;
    while (start < stamps.size()) {
        Box all = square(stamps[start]);
        long own = all.area();
        size_t end = start + 1;
        for (; end < stamps.size() && end - start < static_cast<size_t>(kBatch); ++end) {
            Box b = square(stamps[end]);
            Box joined{std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                       std::max(all.y1, b.y1)};
            // Two 22 x 22 squares in one row own 968 texels, so they may share a box of 3872,
            // which is 176 wide. Further apart, a second pass costs less than filling the gap.
            if (joined.area() > 4 * (own + b.area())) break;
            all = joined;
            own += b.area();
        }
        // Wholly off the map: nothing changes.
        if (all.area() > 0)
            Paint(g, stamps.data() + start, stamps.data() + end, all.x0, all.y0, all.x1, all.y1);
        start = end;
    }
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
        // The owner is gone, so the name is rebuilt from its serial and must match CacheName. The
        // loan is replaced with texture 0 before the texture is deleted.
        textures.Lend("@rt" + std::to_string(it->first), 0, 0, 0);
        Free(it->second.map);
        it = gpu_.erase(it);
    }
    // Comes after the clean-up, so the last texture is freed even when none is left alive.
    if (live.empty()) return;
    GLint fbo = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    bool painting = false;
    for (RenderTexture* rt : live) {
        Gpu& g = Make(*rt);
        // Lent even without stamps, so an unpainted texture shows as a cleared map.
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
        PaintAll(g, rt->TakePending());
    }
    // Needed even when nothing was painted, since Make may have bound a new framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (painting) {
        // Depth writes go back on because glClear obeys the mask too. Depth test, blending and
        // culling stay off after painting, so later drawing must set them.
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

unsigned SplatPainter::TextureOf(const RenderTexture& rt) const {
    auto it = gpu_.find(rt.serial());
    return it == gpu_.end() ? 0 : it->second.map.tex;
}

// Returns false and leaves the output alone until Update has made the map. Texel (x, y) starts at
// (y * width + x) * 4, rows from y = 0 up; reading waits for the GPU to finish.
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
