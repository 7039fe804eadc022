/*
 * Ties each physics component class to a text name in the engine's registry, through one function
 * that keeps no state of its own.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HeightFieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace th {

void RegisterPhysicsTypes() {
    // Held by reference, so the entries go into the registry itself and not a copy.
    auto& r = Registry::Get();
    r.Add<Rigidbody>("Rigidbody");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<SphereCollider>("SphereCollider");
    r.Add<CapsuleCollider>("CapsuleCollider");
    r.Add<MeshCollider>("MeshCollider");
    r.Add<HeightFieldCollider>("HeightFieldCollider");
    r.Add<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace th
