/*
 * Describes the box by its current center and full extents, unscaled.
 */
#include "platform/physics/BoxCollider.h"

namespace th {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace th
