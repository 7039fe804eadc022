/*
 * Turns the player's arrival and departure into animator flags, with wardenState choosing which
 * flag is used. Start has to find the animator first, since both callbacks do nothing without it.
 */
#include "city/WardenBarrier.h"

#include "platform/physics/Collider.h"

namespace th {

void WardenBarrier::Start() {
    // The animator is searched for among the children in this state, but on the object itself for
    // a BarrierOpener.
    if (wardenState == RevesrseIndicator) {
        anim = Handle<Animator>(gameObject()->GetComponentInChildren<Animator>());
        if (anim) anim->SetBool("isReverseIndication", true);
    } else {
        anim = Handle<Animator>(gameObject()->GetComponent<Animator>());
    }
}

void WardenBarrier::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !touch_.Enter(other) || !anim) return;
    if (wardenState == BarrierOpener)
        anim->SetBool("isButtonPress", true);
    else
        anim->SetBool("isReverseIndication", true);
}

void WardenBarrier::OnTriggerExit(Collider& other) {
    if (!other.gameObject()->CompareTag("Player") || !touch_.Exit(other) || !anim) return;
    // isButtonPress is not cleared on leaving, so the barrier stays open.
    if (wardenState == RevesrseIndicator) anim->SetBool("isReverseIndication", false);
}

}  // namespace th
