/*
 * Puts a container's stored material back when something tagged Player enters the trigger.
 */
#include "level/exittrigger.h"

#include "platform/physics/Collider.h"

namespace th {

void exittrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (MeshRenderer* r = TransContainer.get()) r->material = Org_Material;
}

}  // namespace th
