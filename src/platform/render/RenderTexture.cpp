/*
 * Queues brush stamps on the CPU until a renderer collects them with TakePending; no GPU call is
 * made here. The constructor and destructor keep a process-wide list of live textures, which
 * Live() exposes.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/render/Material.h"

namespace th {

namespace {
// Built on first call, so a texture constructed during static initialisation still finds it ready.
std::vector<RenderTexture*>& LiveList() {
    static std::vector<RenderTexture*> live;
    return live;
}
std::uint64_t nextSerial = 1;
}  // namespace

RenderTexture::RenderTexture(int width, int height, RenderTextureFormat format, bool depth)
    : width_(std::clamp(width, 1, 8192)),
      height_(std::clamp(height, 1, 8192)),
      format_(format),
      depth_(depth),
      serial_(nextSerial++) {
    LiveList().push_back(this);
}

RenderTexture::~RenderTexture() {
    auto& live = LiveList();
    // remove keeps the others in order, so Live() stays oldest first.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<RenderTexture*>& RenderTexture::Live() {
    return LiveList();
}

void RenderTexture::Stamp(const Material& m) {
    BrushStamp s;
    // GetVector returns a Color, so x and y arrive in r and g.
    Color c = m.GetVector(Material::kCoordinate);
    s.coordinate = {c.r, c.g};
    s.strength = m.GetFloat(Material::kStrength);
    s.size = m.GetFloat(Material::kSize);
    s.color = m.GetColor("_Color");
    Stamp(s);
}

void RenderTexture::Stamp(const BrushStamp& stamp) {
    ++stamps_;
    // Full: the older half goes at once, so a texture nobody draws costs little per stamp.
    if (pending_.size() >= kMaxPending)
        pending_.erase(pending_.begin(), pending_.begin() + kMaxPending / 2);
    // At 4096 waiting, 2048 go and this one makes 2049.
    pending_.push_back(stamp);
}

std::vector<BrushStamp> RenderTexture::TakePending() {
    std::vector<BrushStamp> out;
    out.swap(pending_);
    return out;
}

}  // namespace th
