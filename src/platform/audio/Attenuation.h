#pragma once
// How loud a world source is at the listener, and from which side.
#include "platform/engine/Math.h"

namespace th {

struct SpatialGain {
    float left = 1;
    float right = 1;
};

struct SpatialSettings {
    float spatialBlend = 0;  // 0: heard the same everywhere, 1: a point in the world
    float minDistance = 1;   // full volume up to here
    float maxDistance = 60;  // silent from here on
};

// Gains for a source at `source` heard by a listener at `listener` whose right-hand side is
// `listenerRight`. Up to minDistance the gain is 1; beyond it falls as minDistance / distance,
// fading to 0 over the last fifth of the range up to maxDistance. Panning puts a source on the
// listener's right mostly in the right channel. spatialBlend mixes that with the plain gain 1.
SpatialGain Attenuate(const SpatialSettings& s, Vec3 source, Vec3 listener, Vec3 listenerRight);

}  // namespace th
