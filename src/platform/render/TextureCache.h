#pragma once
// GPU textures loaded from PNG files on first use and kept for the life of the cache. A file
// that does not load is remembered as missing and logged once, with what is drawn instead.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace th {

struct GpuTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    bool borrowed = false;  // owned by someone else (a render target): never deleted here
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the part of the texture that is this picture
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `path`, or null when it does not load (then `what` and `fallback` go into
    // the one log line: "render: missing sprite 'x' (path): drawing a plain rectangle").
    // `repeat` picks wrapping (materials) over clamping (sprites).
    const GpuTexture* Get(const std::string& path, bool repeat, const std::string& what,
                          const std::string& fallback);
    // Uploads a picture under a name of the caller's choosing (generated textures).
    const GpuTexture* Put(const std::string& key, int width, int height, const void* rgba,
                          bool repeat);

    // Names a texture someone else owns (a camera's render target, "@name"); null clears it.
    void Lend(const std::string& key, unsigned id, int width, int height);
    // A texture put or lent under `key`, or null.
    const GpuTexture* Find(const std::string& key) const;
    // The texture of a runtime sprite ("~name", RuntimeSprites), uploaded again whenever its
    // picture changed; null (and the texture freed) once the sprite is gone.
    const GpuTexture* FromRuntime(const std::string& name);

private:
    std::map<std::string, GpuTexture> textures_;
    std::map<std::string, std::uint64_t> runtimeVersions_;
    std::set<std::string> missing_;
};

}  // namespace th
