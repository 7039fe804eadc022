#pragma once
// Sky, fog and ambient light of a scene. The sky is a gradient from the horizon colour up to the
// top colour (and down to the ground colour below the horizon); fog blends things towards
// fogColor between fogStart and fogEnd metres from the camera. Ambient light comes from the sky
// above and the ground below. Without an Atmosphere the camera's background colour makes the
// sky (see AtmosphereValues).
#include "platform/engine/Registry.h"

namespace th {

class Atmosphere : public Component {
public:
    Color skyTopColor{0.30f, 0.52f, 0.85f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
    Color groundColor{0.42f, 0.40f, 0.36f, 1};
    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.94f, 1};
    float fogStart = 60;
    float fogEnd = 450;
    float ambientIntensity = 0.55f;

    // The first enabled Atmosphere on an active object, or null.
    static Atmosphere* main();

    static void Reflect(Fields<Atmosphere>& f) {
        f.field("skyTopColor", &Atmosphere::skyTopColor)
            .field("skyHorizonColor", &Atmosphere::skyHorizonColor)
            .field("groundColor", &Atmosphere::groundColor)
            .field("fog", &Atmosphere::fog)
            .field("fogColor", &Atmosphere::fogColor)
            .field("fogStart", &Atmosphere::fogStart)
            .field("fogEnd", &Atmosphere::fogEnd)
            .field("ambientIntensity", &Atmosphere::ambientIntensity);
    }
};

}  // namespace th
