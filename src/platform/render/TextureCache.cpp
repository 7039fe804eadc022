/*
 * Keeps one map from key to GL texture for file pictures, generated ones, runtime sprites and lent
 * textures. Get and FromRuntime look there first and go through Put only when an upload is needed.
 * Lent entries are marked as borrowed, which makes the destructor pass over them. Returned
 * pointers point into the map, so they hold until their entry is erased. Uploading and deleting
 * need the OpenGL context to be current.
 */
#include "platform/render/TextureCache.h"

#include "platform/engine/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/PngFile.h"
#include "platform/ui/RuntimeSprites.h"

namespace th {

TextureCache::~TextureCache() {
    for (auto& [key, t] : textures_)
        if (!t.borrowed) glDeleteTextures(1, &t.id);
}

void TextureCache::Lend(const std::string& key, unsigned id, int width, int height) {
    if (!id) {
        textures_.erase(key);
        return;
    }
    textures_[key] = GpuTexture{id, width, height, true};
}

const GpuTexture* TextureCache::Find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : &it->second;
}

const GpuTexture* TextureCache::Put(const std::string& key, int w, int h, const void* rgba,
                                    bool repeat) {
    // A key that already has a texture is uploaded into the same id, so whoever holds that id sees
    // the new picture.
    GpuTexture& t = textures_[key];
    if (!t.id) glGenTextures(1, &t.id);
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return &t;
}

const GpuTexture* TextureCache::FromRuntime(const std::string& name) {
    const RuntimeSprite* s = RuntimeSprites::Find(name);
    auto it = textures_.find(name);
    // A pixel buffer that is too short counts as no sprite, since the upload would read past its
    // end: 4 × 4 needs 64 bytes.
    if (!s || s->width <= 0 || s->height <= 0 ||
        s->rgba.size() < static_cast<size_t>(s->width) * s->height * 4) {
        if (it != textures_.end()) {
            if (!it->second.borrowed) glDeleteTextures(1, &it->second.id);
            textures_.erase(it);
        }
        runtimeVersions_.erase(name);
        return nullptr;
    }
    auto v = runtimeVersions_.find(name);
    if (it != textures_.end() && v != runtimeVersions_.end() && v->second == s->version)
        return &it->second;
    runtimeVersions_[name] = s->version;
    return Put(name, s->width, s->height, s->rgba.data(), false);
}

const GpuTexture* TextureCache::Get(const std::string& path, bool repeat, const std::string& what,
                                    const std::string& fallback) {
    // Wrapping is a setting of the texture itself, so a file used both ways is loaded twice, under
    // "r:" and "c:".
    std::string key = (repeat ? "r:" : "c:") + path;
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    // A failed file is not tried again, even if it appears later.
    if (missing_.count(key)) return nullptr;
    PixelImage img;
    std::string error;
    if (!ReadPng(path, &img, &error)) {
        missing_.insert(key);
        Log::Warning("render: missing " + what + " (" + error + "): " + fallback);
        return nullptr;
    }
    return Put(key, img.width, img.height, img.rgba.data(), repeat);
}

}  // namespace th
