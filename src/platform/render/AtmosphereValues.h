#pragma once
#include "platform/engine/Math.h"

namespace th {

class Atmosphere;
class Camera;

// The sky and fog values the renderer uses: the scene's Atmosphere when it has one, otherwise
// derived from the camera (top = its background colour, horizon and fog a paler blend of it,
// fog ending near the far plane).
struct AtmosphereValues {
    Color skyTop, skyHorizon, ground, fogColor;
    bool fog = true;
    float fogStart = 0, fogEnd = 0;
    float ambientIntensity = 0;

    static AtmosphereValues For(const Atmosphere* a, const Camera* cam);
};

}  // namespace th
