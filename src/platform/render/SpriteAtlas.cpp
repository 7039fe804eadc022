#include "platform/render/SpriteAtlas.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/PngFile.h"

namespace th {

void SpriteAtlas::Pack(ImFontAtlas& atlas, const std::string& spritesDir) {
    regions_.clear();
    bound_ = false;
    struct Picture {
        std::string name;
        int rect;
        PixelImage image;
    };
    std::vector<Picture> pictures;
    std::error_code ec;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(spritesDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        // The header first: the big pictures are left for the texture cache to load when drawn.
        int w = 0, h = 0;
        if (!ReadPngSize(it->path().string(), &w, &h) || w < 1 || h < 1 ||
            std::max(w, h) > kMaxSide)
            continue;
        PixelImage image;
        std::string error;
        if (!ReadPng(it->path().string(), &image, &error)) continue;  // logged where it is drawn
        std::string name = fs::relative(it->path(), spritesDir, ec).replace_extension().string();
        int rect =
            atlas.AddCustomRectRegular(image.width + 2 * kPadding, image.height + 2 * kPadding);
        pictures.push_back({name, rect, std::move(image)});
    }
    if (pictures.empty()) return;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!pixels) return;
    for (const Picture& p : pictures) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(p.rect);
        if (!r || !r->IsPacked()) continue;
        // The picture with its edge pixels repeated into the margin round it: filtering at its
        // edges sees what a clamped texture of its own would.
        const int w = p.image.width, h = p.image.height;
        for (int y = -kPadding; y < h + kPadding; ++y)
            for (int x = -kPadding; x < w + kPadding; ++x)
                std::memcpy(pixels + (static_cast<size_t>(r->Y + kPadding + y) * width + r->X +
                                      kPadding + x) *
                                         4,
                            p.image.at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)), 4);
        GpuTexture t;
        t.width = w;
        t.height = h;
        t.borrowed = true;
        t.u0 = static_cast<float>(r->X + kPadding) / static_cast<float>(width);
        t.v0 = static_cast<float>(r->Y + kPadding) / static_cast<float>(height);
        t.u1 = static_cast<float>(r->X + kPadding + w) / static_cast<float>(width);
        t.v1 = static_cast<float>(r->Y + kPadding + h) / static_cast<float>(height);
        regions_[p.name] = t;
    }
}

void SpriteAtlas::Bind(ImFontAtlas& atlas) {
    auto textureId = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(atlas.TexID));
    if (bound_ || !textureId) return;
    bound_ = true;
    atlas.ClearTexData();  // uploaded: the copy in memory (tens of megabytes) is not needed
    for (auto& [name, t] : regions_)
        t.id = textureId;
    if (regions_.empty()) return;
    // Pictures are drawn smaller than they are made. Text is drawn at most about 1.4 times
    // smaller than its baked size (the sizes go up in such steps): the nearest level, picked half
    // a level early, keeps it on the sharp full-size one.
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
#ifndef __EMSCRIPTEN__
    // OpenGL ES has no texture LOD bias: the web picks the level the usual way.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
#endif
    glBindTexture(GL_TEXTURE_2D, 0);
}

const GpuTexture* SpriteAtlas::Find(const std::string& name) const {
    if (!bound_) return nullptr;
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace th
