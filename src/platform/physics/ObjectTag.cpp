/*
 * Resolves a Bullet object back to its Collider or Rigidbody through whichever of the two tag
 * pointers is set.
 */
#include "platform/physics/ObjectTag.h"

#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"

namespace th {

Collider* ObjectTag::ColliderAt(int index) const {
    if (collider) return collider->owner;
    if (!body || body->parts.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(body->parts.size()))
        return body->parts[static_cast<size_t>(index)]->owner;
    // An index outside the parts still resolves when there is just one; with several the choice is
    // ambiguous, so null.
    return body->parts.size() == 1 ? body->parts[0]->owner : nullptr;
}

Rigidbody* ObjectTag::rigidbody() const {
    if (body) return body->owner;
    if (collider && collider->body) return collider->body->owner;
    return nullptr;
}

bool ObjectTag::isTrigger() const {
    return collider && collider->builtTrigger;
}

}  // namespace th
