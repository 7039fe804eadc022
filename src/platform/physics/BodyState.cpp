#include "platform/physics/BodyState.h"

namespace th {

namespace {
// Below these (m/s, rad/s) for two seconds a body goes to sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
}  // namespace

BodyState::BodyState(Rigidbody* o) : owner(o) {
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, &empty, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(ci);
    tag.body = this;
    body->setUserPointer(&tag);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

BodyState::~BodyState() = default;

}  // namespace th
