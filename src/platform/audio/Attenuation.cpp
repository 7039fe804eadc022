/*
 * Works out the distance gain, then the pan from the source's direction against the listener's
 * right, and last blends each channel towards 1.
 */
#include "platform/audio/Attenuation.h"

#include <algorithm>

namespace th {

SpatialGain Attenuate(const SpatialSettings& s, Vec3 source, Vec3 listener, Vec3 listenerRight) {
    float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0) return {};
    float minD = std::max(0.01f, s.minDistance);
    float maxD = std::max(minD, s.maxDistance);
    Vec3 to = source - listener;
    float d = to.Length();
    float gain = d <= minD ? 1.0f : minD / d;
    if (d >= maxD) {
        gain = 0;
    } else {
        float fadeStart = maxD - 0.2f * (maxD - minD);
        // With distances 1 and 60 the fade starts at 48.2; at 54.1 this halves the gain.
        if (d > fadeStart) gain *= (maxD - d) / (maxD - fadeStart);
    }
    float pan = d > 1e-4f ? std::clamp(Vec3::Dot(to * (1.0f / d), listenerRight), -1.0f, 1.0f) : 0;
    // A source straight to one side still leaks a little into the far ear.
    float left = gain * std::min(1.0f, 1.0f - 0.8f * pan);
    // Pan 1 gives left 0.2 of the gain and right all of it, capped rather than boosted to 1.8.
    float right = gain * std::min(1.0f, 1.0f + 0.8f * pan);
    return {1 + (left - 1) * blend, 1 + (right - 1) * blend};
}

}  // namespace th
