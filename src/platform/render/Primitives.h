#pragma once
// The unit-sized meshes behind MeshRenderer's shapes. The renderer scales each by the
// renderer's size and the object's scale: boxes, cylinders, spheres and ramps fill the box from
// -0.5 to 0.5 on every axis, the plane lies at y = 0, and road and line strips are a unit box
// lifted so its bottom face lies at y = 0 (their thickness comes from StripThickness).
#include "platform/render/MeshData.h"
#include "platform/render/MeshShape.h"

namespace th {

MeshData BuildPrimitive(MeshShape shape);
// The scale the renderer applies for `shape` on top of the object's: `size`, except that strips
// get their fixed thickness in y.
Vec3 PrimitiveScale(MeshShape shape, Vec3 size);
// Thickness of road (2 cm) and line (3 cm) strips; 0 for other shapes.
float StripThickness(MeshShape shape);

}  // namespace th
