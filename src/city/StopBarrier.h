#pragma once
// A barrier that lowers ("Stop") while the player's vehicle is in front of it and rises again
// ("Back") when it leaves.
#include "city/BodyTouch.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"

namespace th {

class StopBarrier : public Component {
public:
    Handle<Animator> animator;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // Bound to an animation event or a control: stops the barrier's animator.
    void EnableAnimator();

    static void Reflect(Fields<StopBarrier>& f) {
        f.field("animator", &StopBarrier::animator)
            .op("EnableAnimator", &StopBarrier::EnableAnimator);
    }

private:
    BodyTouch touch_;
};

}  // namespace th
