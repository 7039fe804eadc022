#pragma once
// Emergency lights: from 0.3 s after start, every 0.3 s, the lit one of the two lights goes dark
// and the other takes `intensity`. With both at 0 nothing changes, so one must start lit.
#include "platform/engine/Registry.h"
#include "platform/render/Light.h"

namespace th {

class CarLights : public Component {
public:
    float intensity = 30;
    Handle<Light> redLight;
    Handle<Light> blueLight;

    void Start() override;
    // One swap, as the routine does it every 0.3 s.
    void Swap();

    static void Reflect(Fields<CarLights>& f) {
        f.field("intensity", &CarLights::intensity)
            .field("redLight", &CarLights::redLight)
            .field("blueLight", &CarLights::blueLight);
    }

private:
    Routine Flash();
};

}  // namespace th
