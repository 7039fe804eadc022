#include "city/WardenBarrier.h"

#include "platform/physics/Collider.h"

namespace th {

void WardenBarrier::Start() {
    // The actor's own animator; an authored one stays when the trigger stands apart from it.
    Animator* own = wardenState == RevesrseIndicator
                        ? gameObject()->GetComponentInChildren<Animator>()
                        : gameObject()->GetComponent<Animator>();
    if (own) anim = Handle<Animator>(own);
    if (wardenState == RevesrseIndicator && anim) anim->SetBool("isReverseIndication", true);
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
    if (wardenState == RevesrseIndicator) anim->SetBool("isReverseIndication", false);
}

}  // namespace th
