#pragma once
// A picture drawn by the GPU that materials read: the splat maps of the deformable ground (four
// 32-bit float channels, no depth). Game code makes one, hands it to a material ("_Splat") and
// paints brush stamps into it; the scene renderer owns the GPU side, makes it on first sight,
// applies the stamps before it draws the frame and frees it once the RenderTexture is gone.
// Without a window the stamps are only counted (and the last few kept).
//
// A brush stamp adds `color` × `strength` × a smooth bump of radius `size` texels centred at
// `coordinate` (texture coordinates, 0..1) to every texel and clamps the result to 0..1; the
// bump is exactly 0 from `size` texels out, so painting only the brush's square gives the same
// picture as redrawing the whole texture.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace th {

struct Material;

enum class RenderTextureFormat { ARGB32, ARGBFloat };

struct BrushStamp {
    Vec2 coordinate;  // texture coordinates of the centre
    float strength = 1;
    float size = 8;  // radius in texels
    Color color{1, 0, 0, 0};
};

class RenderTexture {
public:
    RenderTexture(int width, int height, RenderTextureFormat format, bool depth = false);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    RenderTextureFormat format() const { return format_; }
    bool hasDepth() const { return depth_; }
    // Unique for the life of the process (the renderer's key: addresses get reused).
    std::uint64_t serial() const { return serial_; }

    // Paints one stamp with the brush figures of a draw material: "_Coordinate" (x, y),
    // "_Strength",
    // "_Size" and "_Color" (red by default).
    void Stamp(const Material& drawMaterial);
    void Stamp(const BrushStamp& stamp);
    // Every stamp ever painted, drawn or not.
    long stamps() const { return stamps_; }
    // Stamps waiting for the renderer; it takes them before drawing. At most kMaxPending are
    // kept (the older half is dropped when full), so a texture without a renderer stays small.
    std::vector<BrushStamp> TakePending();
    const std::vector<BrushStamp>& pending() const { return pending_; }
    static constexpr size_t kMaxPending = 4096;

    // Every RenderTexture alive now, oldest first.
    static const std::vector<RenderTexture*>& Live();

private:
    int width_, height_;
    RenderTextureFormat format_;
    bool depth_;
    std::uint64_t serial_;
    long stamps_ = 0;
    std::vector<BrushStamp> pending_;
};

}  // namespace th
