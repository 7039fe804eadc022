/*
 * Plays the barrier's two animations from the player's trigger callbacks, using touch_ to decide
 * when the vehicle has left.
 */
#include "city/StopBarrier.h"

#include "platform/physics/Collider.h"

namespace th {

void StopBarrier::OnTriggerStay(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && animator) animator->Play("Stop");
}

void StopBarrier::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) touch_.Enter(other);
}

// touch_.Exit comes before the animator test, so the exit is registered even without an animator.
void StopBarrier::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && touch_.Exit(other) && animator)
        animator->Play("Back");
}

void StopBarrier::EnableAnimator() {
    if (animator) animator->SetEnabled(false);
}

}  // namespace th
