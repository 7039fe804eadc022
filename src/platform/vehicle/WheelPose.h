#pragma once
// Puts its object where a wheel is drawn (steer and spin included) every frame, so a drawn tyre
// under the wheel's object turns and rolls with it.
#include "platform/engine/Registry.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

class WheelPose : public Component {
public:
    static constexpr bool kViewOnly = true;  // it only places the drawn tyre
    Handle<WheelCollider> wheel;

    void LateUpdate() override {
        WheelCollider* w = wheel.get();
        if (!w) return;
        Vec3 p;
        Quat r;
        w->GetWorldPose(p, r);
        transform().SetPositionAndRotation(p, r);
    }

    static void Reflect(Fields<WheelPose>& f) { f.field("wheel", &WheelPose::wheel); }
};

}  // namespace th
