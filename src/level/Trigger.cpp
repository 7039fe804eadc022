/*
 * Relays the entry of a body with the right tag.
 */
#include "level/Trigger.h"

#include "platform/physics/Collider.h"

namespace th {

void Trigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag(TagToCheck)) EventAction.Invoke();
}

}  // namespace th
