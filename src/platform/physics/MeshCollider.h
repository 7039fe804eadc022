#pragma once
// Static ground or scenery from a triangle list: `vertices` in the object's local space and
// `triangles` as index triples into them. Static only: under a Rigidbody it is left out of the
// body (with a warning). After editing the lists at run time, call MarkChanged().
#include <vector>

#include "platform/physics/Collider.h"

namespace th {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    void MarkChanged() { ++version_; }
    ColliderShape shape() const override;

    static void Reflect(Fields<MeshCollider>& f) {
        f.base<Collider>()
            .field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles);
    }

private:
    unsigned version_ = 0;
};

}  // namespace th
