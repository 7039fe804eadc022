/*
 * Computes a flare's radius: size 3 at brightness 0.25 gives 1.5.
 */
#include "platform/render/LensFlare.h"

#include <cmath>

namespace th {

float LensFlare::Radius() const {
    if (light && light->intensity <= 0) return 0;
    return brightness > 0 ? size * std::sqrt(brightness) : 0.0f;
}

}  // namespace th
