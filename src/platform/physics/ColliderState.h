#pragma once
// The Bullet side of one Collider. Internal to the physics library.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/ObjectTag.h"

namespace th {

class Transform;
class Collider;
struct BodyState;

struct ColliderState {
    explicit ColliderState(Collider* owner);
    ~ColliderState();

    enum class Place { None, BodyPart, OwnObject };

    Collider* owner;

    // What the pose was last worked out from: the transforms it follows from (its own object up
    // to the scene root for a static collider, up to but not including the body's object for
    // one on a body), the transform clock when it was worked out, and its own object's local
    // placement with the scale of the body's object (so that direct writes to its own fields
    // are seen too). Moving an ancestor stamps it later than `posedAt`.
    struct Key {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Vec3 topScale;
        bool operator==(const Key&) const = default;
    };
    std::vector<const Transform*> poseChain;
    std::uint64_t posedAt = 0;
    Key key;
    bool posed = false;

    // What the shape was built from.
    bool built = false;
    bool builtTrigger = false;
    ColliderShape builtShape;
    Vec3 builtScale;

    int serial = 0;               // while in a world; 0 otherwise
    BodyState* body = nullptr;    // the body it belongs to, or null (static)
    BodyState* partOf = nullptr;  // the body whose shape holds it now (a BodyPart)
    Place place = Place::None;
    bool warned = false;
    int child = -1;  // index in the body's parts while a BodyPart

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<float> heights;
    bool staticOnly = false;                          // mesh and height field
    btTransform offset = btTransform::getIdentity();  // shape in the (unscaled) object frame

    std::unique_ptr<btCollisionObject> object;  // own object (static or trigger)
    bool objectInWorld = false;
    ObjectTag tag;

    // Pose: of the object in the body frame (BodyPart, and triggers following a body), or in
    // the world (static).
    btTransform rel = btTransform::getIdentity();
    Vec3 seenPosition;
    Quat seenRotation;
    std::uint64_t chain = 0;      // the ancestors the attachment was worked out for
    bool countedTrigger = false;  // counted in the world's triggers while an own object
};

}  // namespace th
