#pragma once
// Registers itself as `instance` when made; nothing reads it or its flares (the brake lamps'
// glow follows the lamps, which the vehicle's lights switch).
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/render/LensFlare.h"

namespace th {

class brakeLightController : public Component {
public:
    std::vector<Handle<LensFlare>> BrakeLights;
    static Handle<brakeLightController> instance;

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(Fields<brakeLightController>& f) {
        f.field("BrakeLights", &brakeLightController::BrakeLights);
    }
};

}  // namespace th
