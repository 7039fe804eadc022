#pragma once
// A pedestrian: stands until the player's vehicle comes within moveDistance, then walks to its
// destination at 2 m/s, climbing kerbs (bodies tagged "Step") on the way. Hit by the player it
// is fined once, falls as its limp body and is gone.
#include "platform/anim/Animator.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace th {

class CharacterMove : public Component {
public:
    static constexpr float kWalkSpeed = 2.0f;  // m/s
    static constexpr float kArrived = 0.7f;    // m

    Handle<GameObject> destination;
    int moveDistance = 100;
    Handle<GameObject> ragDoll;
    Handle<Rigidbody> hipBoneRagDoll;
    bool isWalk = false;
    bool isStep = false;
    Handle<Animator> anim;
    Vec3 stepPos;
    float stepHeight = 1.3f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<CharacterMove>& f) {
        f.field("destination", &CharacterMove::destination)
            .field("moveDistance", &CharacterMove::moveDistance)
            .field("ragDoll", &CharacterMove::ragDoll)
            .field("hipBoneRagDoll", &CharacterMove::hipBoneRagDoll)
            .field("isWalk", &CharacterMove::isWalk)
            .field("isStep", &CharacterMove::isStep)
            .field("anim", &CharacterMove::anim)
            .field("stepPos", &CharacterMove::stepPos)
            .field("stepHeight", &CharacterMove::stepHeight);
    }

private:
    void SetAnim(const char* name, bool value);
    void MoveTowards(Vec3 target);
};

}  // namespace th
