#pragma once
// A street actor beside a barrier: a warden who waves the driver back while the player's
// vehicle stands in front of him, or a guard who presses the barrier's button once the vehicle
// arrives (the barrier then opens for good).
#include "city/BodyTouch.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"

namespace th {

class WardenBarrier : public Component {
public:
    enum WardenState : int { RevesrseIndicator = 0, BarrierOpener = 1 };

    Handle<Animator> anim;
    WardenState wardenState = RevesrseIndicator;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Reflect(Fields<WardenBarrier>& f) {
        f.field("anim", &WardenBarrier::anim).field("wardenState", &WardenBarrier::wardenState);
    }

private:
    BodyTouch touch_;
};

}  // namespace th
