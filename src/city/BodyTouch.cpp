#include "city/BodyTouch.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace th {

namespace {
// The body a collider belongs to: its rigid body, or the collider itself when it has none.
const void* BodyOf(const Collider& c) {
    if (const Rigidbody* rb = c.attachedRigidbody()) return rb;
    return &c;
}
}  // namespace

bool BodyTouch::Enter(const Collider& c) {
    auto& colliders = inside_[BodyOf(c)];
    bool first = colliders.empty();
    colliders.insert(&c);
    return first;
}

bool BodyTouch::Exit(const Collider& c) {
    auto it = inside_.find(BodyOf(c));
    if (it == inside_.end()) return true;
    it->second.erase(&c);
    if (!it->second.empty()) return false;
    inside_.erase(it);
    return true;
}

}  // namespace th
