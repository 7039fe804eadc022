#pragma once
// A glow drawn over a lamp: a soft round sprite facing the camera at the object, added to what
// is behind it and hidden by anything in front of it. Its size grows with the square root of
// `brightness`, which scripts set (a blinking beacon, a brake lamp): 0 draws nothing. With a
// `light` it glows only while that light is lit (an emergency light's dark half shows none).
//
//   {"type": "LensFlare", "brightness": 0.1, "size": 3, "color": [1, 0.6, 0.1]}
#include "platform/engine/Registry.h"
#include "platform/render/Light.h"

namespace th {

class LensFlare : public Component {
public:
    float brightness = 1;
    Color color{1, 0.9f, 0.7f, 1};
    float size = 1;  // radius in metres at brightness 1
    Handle<Light> light;

    // The drawn radius now, in metres.
    float Radius() const;

    static void Reflect(Fields<LensFlare>& f) {
        f.field("brightness", &LensFlare::brightness)
            .range(0, 1e4f)
            .field("color", &LensFlare::color)
            .field("size", &LensFlare::size)
            .range(0, 1e3f)
            .field("light", &LensFlare::light);
    }
};

}  // namespace th
