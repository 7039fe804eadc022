/*
 * Does the clamping behind SetFillAmount, which the lifecycle hooks also call.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace th {

float Image::Clamped(float v) {
    return std::isnan(v) ? 0.0f : Clamp01(v);
}

}  // namespace th
