/*
 * Update picks one of three states from two flags: walking while isWalk is set, climbing while
 * only isStep is set, standing otherwise. Trigger contacts change the state from outside that
 * loop: a Step starts a climb that a timer ends, and the player swaps the pedestrian for its
 * ragdoll. Walking and climbing both move through MoveTowards. The animator's bools are separate
 * from the flags, so a change to one needs the matching change to the other.
 */
#include "city/CharacterMove.h"

#include "audio/VoiceDialogs.h"
#include "city/CityHandler.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"

namespace th {

namespace {
constexpr int kVoiceHitPedestrian = 11;
}

void CharacterMove::SetAnim(const char* name, bool value) {
    if (Animator* a = anim.get()) a->SetBool(name, value);
}

void CharacterMove::Start() {
    stepPos = transform().position() + Vec3{0, 1.3f, 0};
    if (!anim) anim = Handle<Animator>(gameObject()->GetComponentInChildren<Animator>());
    // The walking branch of Update does not touch this bool until arrival, so a pedestrian
    // authored as already walking gets it here.
    if (isWalk) SetAnim("isWalk", true);
}

void CharacterMove::MoveTowards(Vec3 target) {
    Vec3 at = transform().position();
    Vec3 to = target - at;
    float left = to.Length();
    float step = kWalkSpeed * Time::deltaTime();
    // The last step lands on the target rather than past it, and a distance of zero also goes this
    // way, which avoids dividing by zero. A 0.02 s frame gives a step of 0.04 m.
    transform().SetPosition(left <= step ? target : at + to * (step / left));
    // Face the way of walking (level, so a kerb does not tip the pedestrian).
    Vec3 flat{to.x, 0, to.z};
    if (flat.Length() > 1e-3f) transform().SetRotation(Quat::LookRotation(flat, Vec3{0, 1, 0}));
}

void CharacterMove::Update() {
    if (isWalk) {
        if (!destination) return;
        Vec3 goal = destination->transform().position();
        if (Vec3::Distance(transform().position(), goal) <= kArrived) {
            SetAnim("isWalk", false);
            isWalk = false;
        } else {
            MoveTowards(goal);
        }
    } else if (!isStep) {
        GameObject* car = CityHandler::PlayerVehicle();
        // Checked only while standing: once walking, the pedestrian goes on even if the car drives
        // off.
        bool near = car && car->activeInHierarchy() &&
                    Vec3::Distance(car->transform().position(), transform().position()) <
                        static_cast<float>(moveDistance);
        SetAnim("isWalk", near);
        isWalk = near;
    } else {
        // The goal moves along with the pedestrian, so it is the 0.5 s timer that ends the climb:
        // at 2 m/s that is about 1 m, nearly all upwards with the default stepHeight.
        stepPos = transform().position() + Vec3{0.2f, stepHeight, 0};
        MoveTowards(stepPos);
    }
}

void CharacterMove::OnTriggerEnter(Collider& other) {
    GameObject* entering = other.gameObject();
    if (entering->CompareTag("Player")) {
        if (!gameObject()->activeInHierarchy()) return;  // already hit
        if (CityHandler* city = CityHandler::Instance.get())
            city->CountChallan(CityHandler::HitPeopleChallan);
        VoiceDialogs::Play(kVoiceHitPedestrian);
        Vec3 at = transform().position();
        if (GameObject* body = ragDoll.get()) {
            body->transform().SetPosition(at);
            body->SetActive(true);
        }
        if (Rigidbody* hip = hipBoneRagDoll.get()) hip->AddExplosionForce(10, at, 5);
        gameObject()->SetActive(false);
    } else if (entering->CompareTag("Step")) {
        isWalk = false;
        isStep = true;
        SetAnim("isWalk", false);
        SetAnim("isStep", true);
        Invoke(
            [this] {
                isWalk = true;
                isStep = false;
                // Walking heads straight for the destination, height included, so the goal is
                // raised too; otherwise the pedestrian would sink back as it walked on.
                if (destination)
                    destination->transform().SetPosition(destination->transform().position() +
                                                         Vec3{0, stepHeight, 0});
                SetAnim("isStep", false);
                SetAnim("isWalk", true);
            },
            0.5f);
    }
}

}  // namespace th
