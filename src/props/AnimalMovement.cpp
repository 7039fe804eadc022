/*
 * Takes an animal from idling to running, and lets a monkey ride on the body that set it off.
 * Start fixes the destination and the first animation; the trigger only changes animator flags and
 * schedules StartMoving, which sets the isScared member that Update waits for. That member means
 * running, whereas the animator's flag of the same name covers the fright before it.
 */
#include "props/AnimalMovement.h"

#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace th {

namespace {
// A step stops at the target instead of passing it: 0.2 towards a point 10 away covers 0.2, but
// from 0.15 away it lands exactly on the point.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    if (len <= maxStep || len < 1e-6f) return to;
    return from + d * (maxStep / len);
}
}  // namespace

void AnimalMovement::SetBool(const std::string& name, bool value) {
    if (Animator* a = anim.get()) a->SetBool(name, value);
}

void AnimalMovement::AimAtRunningPoint() {
    if (GameObject* rp = runningPoint.get())
        endPoint = rp->transform().localPosition - transform().position();
}

void AnimalMovement::Start() {
    anim = Handle<Animator>(gameObject()->GetComponent<Animator>());
    audioSource = Handle<AudioSource>(gameObject()->GetComponent<AudioSource>());
    AimAtRunningPoint();
    startPoint = transform().position();
    switch (animalBehaviour) {
        case SimpleWalk:
            isScared = true;
            SetBool("isWalk", true);
            break;
        case Behaviour1:
            idleAnimName = "isIdle1";
            SetBool(idleAnimName, true);
            break;
        case Behaviour2:
            idleAnimName = "isIdle2";
            SetBool(idleAnimName, true);
            break;
        case Behaviour3:
            break;
    }
}

void AnimalMovement::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    SetBool(idleAnimName, false);
    SetBool("isScared", true);
    Invoke([this] { StartMoving(); }, kScareDelay);
}

void AnimalMovement::StartMoving() {
    if (AudioSource* a = audioSource.get()) a->Stop();
    SetBool("isScared", false);
    SetBool("isWalk", true);
    isScared = true;
}

void AnimalMovement::Update() {
    if (!isScared) return;
    float step = speed * Time::deltaTime();
    Transform& t = transform();
    // A zero vector gives no direction to face. The step also serves as the turn fraction: speed
    // 10 over a 0.02 s frame gives 0.2, a fifth of the remaining turn, and the clamp stops a long
    // frame from overshooting.
    if (endPoint.Length() > 1e-6f)
        t.SetRotation(Quat::Slerp(t.rotation(), Quat::LookRotation(endPoint), Clamp01(step)));
    Vec3 next = MoveTowards(t.position(), endPoint, step);
    // Over hills and banks: the feet stay on the ground below.
    constexpr float kLook = 30.0f;
    RaycastHit hit;
    // The ray runs from 30 above the new point to 30 below it; with no ground in that span the
    // height from MoveTowards stays.
    if (Physics::RaycastAsStepped(next + Vec3::Up() * kLook, {0, -1, 0}, 2 * kLook,
                                  Layers::Mask(Layers::Ground), &hit))
        next.y = hit.point.y;
    t.SetPosition(next);
    GameObject* rp = runningPoint.get();
    if (rp && Vec3::Distance(t.position(), rp->transform().position()) < kTurnRadius) {
        // The point must move first, because AimAtRunningPoint reads its new position.
        rp->transform().SetPosition(startPoint);
        AimAtRunningPoint();
    }
}

void AnimalMovement::PlayRoarSound() {
    if (AudioSource* a = audioSource.get()) a->Play();
}

void MonkeyBehaviour::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    transform().SetParent(&other.gameObject()->transform(), true);
    if (auto* a = gameObject()->GetComponent<Animator>()) a->SetBool("isJump", true);
}

}  // namespace th
