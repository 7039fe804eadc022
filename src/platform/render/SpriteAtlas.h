#pragma once
// Small interface pictures packed into the font atlas, so that the interface draws from one
// texture and its draw commands merge: every switch of texture is another draw call, and on a
// software renderer each costs as much as a few hundred triangles.
#include <string>
#include <unordered_map>

#include "platform/render/TextureCache.h"

struct ImFontAtlas;

namespace th {

class SpriteAtlas {
public:
    // Larger pictures (backgrounds, mode cards, previews) keep textures of their own.
    static constexpr int kMaxSide = 256;
    // The margin round each picture, and the smallest mipmap level: at level 2 (a quarter
    // size) the margin is still two texels wide, so filtering never reaches a neighbour.
    static constexpr int kPadding = 8;
    static constexpr int kMipLevels = 2;

    // Reserves a place in `atlas` for every PNG under `spritesDir` no larger than kMaxSide, and
    // builds the atlas with the pictures copied in. Call after the fonts are added.
    void Pack(ImFontAtlas& atlas, const std::string& spritesDir);
    // Once the atlas texture exists (after the first frame's ImGui_ImplOpenGL3_NewFrame):
    // records its id, gives it mipmaps and frees the atlas's pixels in memory.
    void Bind(ImFontAtlas& atlas);
    // Sprite `name` (its path under sprites/, no extension) as a region of the atlas texture, or
    // null when it is not in the atlas or the texture does not exist yet.
    const GpuTexture* Find(const std::string& name) const;

private:
    std::unordered_map<std::string, GpuTexture> regions_;
    bool bound_ = false;
};

}  // namespace th
