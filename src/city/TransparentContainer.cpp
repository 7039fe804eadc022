/*
 * Swaps the container's material on entry and puts the saved one back on exit.
 */
#include "city/TransparentContainer.h"

#include "platform/physics/Collider.h"

namespace th {

void TransparentContainer::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !touch_.Enter(other) || !TransContainer)
        return;
    // Must be saved before the swap, or the exit would restore the see-through material.
    temp = TransContainer->material;
    TransContainer->material = Trans_Material;
}

void TransparentContainer::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !touch_.Exit(other) || !TransContainer) return;
    TransContainer->material = temp;
}

}  // namespace th
