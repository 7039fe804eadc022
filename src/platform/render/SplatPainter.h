#pragma once
// The GPU side of every RenderTexture: makes its texture and framebuffer on first sight, paints
// its pending brush stamps, and frees both once the RenderTexture is gone. Needs a current
// OpenGL 3.3 context for its whole life.
//
// Painting copies the splat map into a scratch texture of the same size and format and draws
// the copy back through the brush (maps of one size and format share one scratch texture: only
// the part just copied is ever read). By default a frame's stamps on a map are painted together,
// up to kBatch at a time: one copy and one draw of the square round them (their radii and a
// texel more). Outside their squares the brush adds exactly nothing, and adding stamps one
// after another and clamping once gives what clamping after each gives (a brush never takes
// anything away), so the picture is the same as copying and redrawing the whole map for every
// stamp, at a small fraction of the cost on a 1024 × 1024 float map; stamps far apart (a square
// round them much bigger than theirs) go in batches of their own. `wholeTexture` does it the
// long way, the whole map for every stamp (the tests compare the two).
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
    static constexpr int kBatch = 16;  // the brush shader's loop bound
    long stampsPainted = 0;            // since the start
    long passes = 0;                   // copies and draws, since the start

    // The name a render texture is lent to the texture cache under.
    static std::string CacheName(const RenderTexture& rt);

private:
    struct Target {
        unsigned tex = 0, fbo = 0;
    };
    struct Gpu {
        Target map;
        int width = 0, height = 0;
        bool isFloat = true;
    };
    Gpu& Make(const RenderTexture& rt);
    const Target& Scratch(const Gpu& g);
    // Paints stamps [first, last) in one copy and draw of the rectangle x0..x1, y0..y1.
    void Paint(Gpu& g, const BrushStamp* first, const BrushStamp* last, int x0, int y0, int x1,
               int y1);
    void PaintAll(Gpu& g, const std::vector<BrushStamp>& stamps);
    static Target MakeTarget(int width, int height, bool isFloat);
    static void Free(Target& t);

    GlShader brush_;
    unsigned vao_ = 0;
    std::unordered_map<std::uint64_t, Gpu> gpu_;
    std::unordered_map<std::uint64_t, Target> scratch_;  // by width, height and format
};

}  // namespace th
