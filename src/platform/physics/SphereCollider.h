#pragma once
// A sphere. Under a non-uniform scale the largest axis scale applies.
#include "platform/physics/Collider.h"

namespace th {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
    bool SameShape(const ColliderShape& s) const override {
        return s.center == center && s.radius == radius;
    }

    static void Reflect(Fields<SphereCollider>& f) {
        f.base<Collider>().field("radius", &SphereCollider::radius).range(0, 1e5f);
    }
};

}  // namespace th
