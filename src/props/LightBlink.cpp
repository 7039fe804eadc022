/*
 * Switches a light and its flare between two brightness levels, with isBlink choosing the next.
 */
#include "props/LightBlink.h"

namespace th {

void LightBlink::Start() {
    // Read before the first BlinkLight, which may write tempintensity back to the light.
    if (Light* l = light.get()) tempintensity = l->intensity;
    InvokeRepeating([this] { BlinkLight(); }, 1.0f, 1.0f);
}

void LightBlink::BlinkLight() {
    Light* l = light.get();
    LensFlare* f = flare.get();
    if (isBlink) {
        if (l) l->intensity = tempintensity;
        if (f) f->brightness = 0.1f;
        isBlink = false;
    } else {
        if (l) l->intensity = 0.1f;
        if (f) f->brightness = 0.01f;
        isBlink = true;
    }
}

}  // namespace th
