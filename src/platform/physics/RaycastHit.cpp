/*
 * Resolves a hit to its collider's transform, or null without a collider.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"

namespace th {

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace th
