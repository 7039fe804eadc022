/*
 * Registers the joint with its scene's PhysicsWorld on enable, and takes it out on disable or
 * destruction. Removal goes through world_, so a joint that belongs to no world is left alone.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/JointState.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
    if (world_) world_->Remove(*this);
}

bool ConfigurableJoint::isConnected() const {
    return world_ && state_ && state_->inWorld;
}

Vec3 ConfigurableJoint::worldAnchor() const {
    return transform().TransformPoint(anchor);
}

void ConfigurableJoint::OnEnable() {
    PhysicsWorld::For(*gameObject()->scene()).Add(*this);
}

void ConfigurableJoint::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace th
