#pragma once
// A blinking lamp (barrier and road-works beacons): BlinkLight runs 1 s after start and every
// second after that. Each call either restores the light's starting intensity (flare at 0.1) or
// dims it to 0.1 (flare at 0.01), in turn; the first call restores, so the lamp first dims 2 s
// after start. It keeps blinking while its object is inactive (a delayed call).
#include "platform/engine/Registry.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"

namespace th {

class LightBlink : public Component {
public:
    bool isBlink = true;
    Handle<Light> light;
    Handle<LensFlare> flare;
    float tempintensity = 0;  // the light's starting intensity

    void Start() override;
    void BlinkLight();

    static void Reflect(Fields<LightBlink>& f) {
        f.field("isBlink", &LightBlink::isBlink)
            .field("light", &LightBlink::light)
            .field("flare", &LightBlink::flare)
            .field("tempintensity", &LightBlink::tempintensity)
            .op("BlinkLight", &LightBlink::BlinkLight);
    }
};

}  // namespace th
