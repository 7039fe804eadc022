/*
 * Describes the sphere as a ColliderShape from its centre and radius.
 */
#include "platform/physics/SphereCollider.h"

namespace th {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace th
