/*
 * Tests whether people stand on a crossing and moves the people who do the walking. A point is
 * turned into the box's own axes and compared with half its size, and a crossing counts as
 * occupied at the first active listed walker inside. Walkers run their own wait, walk and
 * turn-round loop each frame and know nothing of the crossing.
 */
#include "platform/traffic/TrafficCrossing.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/engine/Time.h"

namespace th {

bool TrafficCrossing::Contains(Vec3 world, float margin) const {
    Vec3 local = transform().rotation().Inverse() * (world - transform().position());
    return std::fabs(local.x) <= size.x * 0.5f + margin &&
           std::fabs(local.y) <= size.y * 0.5f + margin &&
           std::fabs(local.z) <= size.z * 0.5f + margin;
}

bool TrafficCrossing::Occupied() const {
    for (auto& w : walkers) {
        GameObject* g = w.get();
        if (g && g->activeInHierarchy() && Contains(g->transform().position())) return true;
    }
    return false;
}

void TrafficWalker::SetWalking(bool on) {
    walking_ = on;
    if (auto* a = gameObject()->GetComponentInChildren<Animator>()) a->SetBool("isWalk", on);
}

void TrafficWalker::Start() {
    SetWalking(wait <= 0);
}

void TrafficWalker::Update() {
    float dt = Time::deltaTime();
    if (wait > 0) {
        wait -= dt;
        if (wait <= 0) SetWalking(true);
        return;
    }
    Vec3 goal = towardsB ? pointB : pointA;
    Vec3 pos = transform().position();
    Vec3 d = goal - pos;
    d.y = 0;
    float len = d.Length();
    float step = speed * dt;
    // A step that would reach or pass the goal lands on it instead, which also catches a zero
    // distance before the division below. Height is kept from the current position.
    if (len <= step) {
        transform().SetPosition({goal.x, pos.y, goal.z});
        towardsB = !towardsB;
        wait = waitTime;
        if (wait > 0) SetWalking(false);
        return;
    }
    Vec3 dir = d * (1.0f / len);
    transform().SetPositionAndRotation(pos + dir * step, Quat::LookRotation(dir));
}

}  // namespace th
