#pragma once
// Registers the physics components with the registry: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, HeightFieldCollider, ConfigurableJoint.
namespace th {

void RegisterPhysicsTypes();

}  // namespace th
