/*
 * Describes the mesh as a ColliderShape that points at the live vertex and triangle lists.
 */
#include "platform/physics/MeshCollider.h"

namespace th {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.vertices = &vertices;
    s.triangles = &triangles;
    // Both list sizes go into one number: 4 vertices and 6 indices give 530.
    s.dataSize = vertices.size() * 131 + triangles.size();
    s.dataVersion = version_;
    return s;
}

}  // namespace th
