#include "city/StopBarrier.h"

#include "platform/physics/Collider.h"

namespace th {

void StopBarrier::OnTriggerStay(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && animator) animator->Play("Stop");
}

void StopBarrier::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player") && animator) animator->Play("Back");
}

void StopBarrier::EnableAnimator() {
    if (animator) animator->SetEnabled(false);
}

}  // namespace th
