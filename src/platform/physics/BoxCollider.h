#pragma once
// A box, `size` being its full extents along the object's local axes.
#include "platform/physics/Collider.h"

namespace th {

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::One();

    ColliderShape shape() const override;
    bool SameShape(const ColliderShape& s) const override {
        return s.center == center && s.size == size;
    }

    static void Reflect(Fields<BoxCollider>& f) {
        f.base<Collider>().field("size", &BoxCollider::size).range(0, 1e5f);
    }
};

}  // namespace th
