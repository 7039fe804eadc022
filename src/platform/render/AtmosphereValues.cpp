#include "platform/render/AtmosphereValues.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/render/Atmosphere.h"

namespace th {

AtmosphereValues AtmosphereValues::For(const Atmosphere* a, const Camera* cam) {
    AtmosphereValues v;
    if (a) {
        v.skyTop = a->skyTopColor;
        v.skyHorizon = a->skyHorizonColor;
        v.ground = a->groundColor;
        v.fog = a->fog;
        v.fogColor = a->fogColor;
        v.fogStart = a->fogStart;
        v.fogEnd = a->fogEnd;
        v.ambientIntensity = a->ambientIntensity;
    } else {
        Color bg = cam ? cam->backgroundColor : Color{0.53f, 0.72f, 0.9f, 1};
        auto pale = [](Color c, float t) {
            return Color{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1};
        };
        v.skyTop = {bg.r, bg.g, bg.b, 1};
        // Each channel goes 45% of the way to white: 0.53 becomes 0.53 + 0.47 * 0.45, about 0.74.
        v.skyHorizon = pale(bg, 0.45f);
        v.ground = {0.42f, 0.40f, 0.36f, 1};
        v.fog = true;
        v.fogColor = v.skyHorizon;
        float far = cam ? cam->farClipPlane : 1000.0f;
        v.fogEnd = std::max(1.0f, far * 0.9f);
        // A far plane of 1000 gives fog from 60 to 900, one of 100 gives 45 to 90.
        v.fogStart = std::min(60.0f, v.fogEnd * 0.5f);
        v.ambientIntensity = 0.55f;
    }
    // Copied settings may end the fog at or before its start: 50 and 20 become 50 and 50.01.
    if (v.fogEnd <= v.fogStart) v.fogEnd = v.fogStart + 0.01f;
    return v;
}

}  // namespace th
