/*
 * Null-checks gameObject, so a Collision with none yields a null transform.
 */
#include "platform/physics/Collision.h"

#include "platform/engine/GameObject.h"

namespace th {

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

}  // namespace th
