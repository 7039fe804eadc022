#include "platform/render/LensFlare.h"

#include <cmath>

namespace th {

float LensFlare::Radius() const {
    return brightness > 0 ? size * std::sqrt(brightness) : 0.0f;
}

}  // namespace th
