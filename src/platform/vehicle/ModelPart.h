#pragma once
// One primitive of a vehicle's drawn body: a "box" (size = full extents) or a "cylinder" (its
// axis along the part's local Y; size.x = diameter, size.y = length), placed at `offset` with
// `rotation` (Euler degrees) in the owner's local space, in a flat colour.
#include <string>

#include "platform/engine/Registry.h"

namespace th {

struct ModelPart {
    std::string shape = "box";
    Vec3 size = Vec3::One();
    Vec3 offset;
    Vec3 rotation;
    Color color;

    static void Reflect(Fields<ModelPart>& f) {
        f.field("shape", &ModelPart::shape)
            .field("size", &ModelPart::size)
            .field("offset", &ModelPart::offset)
            .field("rotation", &ModelPart::rotation)
            .field("color", &ModelPart::color);
    }
};

}  // namespace th
