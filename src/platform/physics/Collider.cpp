/*
 * Enters the collider into its scene's physics world on enabling and takes it out on disabling or
 * destruction; a null `world_` means it is in none.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

// Null outside a world as well as for a static collider.
Rigidbody* Collider::attachedRigidbody() const {
    return world_ && state_ && state_->body ? state_->body->owner : nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::For(*gameObject()->scene()).Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace th
