#pragma once
// The primitive shapes a MeshRenderer draws, and their names in scene files.
#include <string>

namespace th {

enum class MeshShape {
    Box,       // size = width, height, length; centred on the object
    Cylinder,  // upright; size.x / size.z are the diameters, size.y the height; centred
    Sphere,    // size = diameters (an ellipsoid when they differ); centred
    Plane,     // flat, facing up, size.x by size.z; size.y is unused
    Ramp,      // a wedge inside the box of `size`: low at -z, high at +z
    Road,      // a thin flat strip (2 cm) of size.x by size.z lying on top of its position
    Line,      // a parking line: like Road but 3 cm thick, so it shows on a road at the same height
};

constexpr int kMeshShapeCount = 7;

// The shape of a scene-file name ("box", "cylinder", "sphere", "plane", "ramp", "road",
// "line"); false for any other name.
bool ParseMeshShape(const std::string& name, MeshShape* out);
const char* MeshShapeName(MeshShape s);

}  // namespace th
