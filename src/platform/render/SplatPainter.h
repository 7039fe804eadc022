#pragma once
// The GPU side of every RenderTexture: makes its texture and framebuffer on first sight, paints
// its pending brush stamps, and frees both once the RenderTexture is gone. Needs a current
// OpenGL 3.3 context for its whole life.
//
// Each stamp copies the splat map into a scratch texture of the same size and format and draws
// the copy back through the brush. By default only the brush's square (its radius and a texel
// round it) is copied and drawn: outside it the brush adds exactly nothing, so the picture is
// the same as copying and redrawing the whole map, at a small fraction of the cost on a
// 1024 × 1024 float map. `wholeTexture` does the whole map (the tests compare the two).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GlShader.h"
#include "platform/render/RenderTexture.h"

namespace th {

class TextureCache;

class SplatPainter {
public:
    SplatPainter() = default;
    ~SplatPainter();
    SplatPainter(const SplatPainter&) = delete;
    SplatPainter& operator=(const SplatPainter&) = delete;

    bool Init(std::string* error);
    // Paints every live texture's pending stamps and lends each texture to the cache as
    // "@rt<serial>"; frees the ones whose RenderTexture is gone. The framebuffer and viewport
    // bound before are bound again after.
    void Update(TextureCache& textures);
    // The GL texture of a render texture (0 before its first Update).
    unsigned TextureOf(const RenderTexture& rt) const;
    // Reads a float texture back, four floats a texel, rows from v = 0 up; false when it has
    // no GPU side yet.
    bool Read(const RenderTexture& rt, std::vector<float>* out) const;

    bool wholeTexture = false;
    long stampsPainted = 0;  // since the start

    // The name a render texture is lent to the texture cache under.
    static std::string CacheName(const RenderTexture& rt);

private:
    struct Gpu {
        unsigned tex = 0, fbo = 0;
        unsigned scratch = 0, scratchFbo = 0;
        int width = 0, height = 0;
        bool isFloat = true;
    };
    Gpu& Make(const RenderTexture& rt);
    void Paint(Gpu& g, const BrushStamp& s);
    static void Free(Gpu& g);

    GlShader brush_;
    unsigned vao_ = 0;
    std::unordered_map<std::uint64_t, Gpu> gpu_;
};

}  // namespace th
