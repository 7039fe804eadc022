#pragma once
// What OnCollisionEnter receives: the other side of a contact that has just begun.
#include <vector>

#include "platform/physics/ContactPoint.h"

namespace th {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to, or null (static)
    // The other side's velocity minus this side's, just before the step that made the contact.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
};

}  // namespace th
