/*
 * Describes the grid as a ColliderShape that points at the live heights; size and version come
 * along as plain numbers.
 */
#include "platform/physics/HeightFieldCollider.h"

namespace th {

ColliderShape HeightFieldCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::HeightField;
    s.center = center;
    s.heights = &heights;
    s.columns = columns;
    s.rows = rows;
    s.spacing = spacing;
    s.dataSize = heights.size();
    s.dataVersion = version_;
    return s;
}

}  // namespace th
