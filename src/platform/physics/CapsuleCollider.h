#pragma once
// A capsule along one local axis (direction 0 = X, 1 = Y, 2 = Z); `height` runs end to end,
// caps included, and is never less than the diameter.
#include "platform/physics/Collider.h"

namespace th {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override;
    bool SameShape(const ColliderShape& s) const override {
        return s.center == center && s.radius == radius && s.height == height &&
               s.direction == direction;
    }

    static void Reflect(Fields<CapsuleCollider>& f) {
        f.base<Collider>()
            .field("radius", &CapsuleCollider::radius)
            .range(0, 1e5f)
            .field("height", &CapsuleCollider::height)
            .range(0, 1e5f)
            .field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace th
