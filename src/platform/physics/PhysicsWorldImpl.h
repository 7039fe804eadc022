#pragma once
// Inside the physics world: the Bullet world and the bookkeeping of its members. Its work is
// spread by section: registration and moves between scenes (PhysicsWorld.cpp), body and collider
// sync (PhysicsSync.cpp), contacts, triggers and their dispatch (PhysicsContacts.cpp), ray queries
// (PhysicsQueries.cpp) and joints (PhysicsJoints.cpp). Private to this library.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BodyState.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/ChainHash.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/JointState.h"
#include "platform/physics/RayBox.h"
#include "platform/physics/Rigidbody.h"

namespace th {

// Pose arithmetic and small helpers the sections share.
namespace physics_detail {

// Broadphase groups. Triggers pair with nothing in Bullet's own collision pass: their overlaps
// are tested by us after the step.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 8;

// A kinematic body moved further than this in one step is put there, not swept there.
constexpr float kTeleportDistance = 2.0f;  // m
constexpr float kTeleportAngle = 0.5f;     // rad

struct Pose {
    Vec3 pos;
    Quat rot;
    Vec3 scale = Vec3::One();
};

// World pose of an object, composed down its parent chain in one walk.
inline Pose WorldPose(const GameObject* go) {
    const GameObject* chain[64];
    int n = 0;
    for (const GameObject* g = go; g && n < 64; g = g->parent())
        chain[n++] = g;
    const Transform& root = chain[n - 1]->transform();
    Pose p{root.localPosition, root.localRotation.Normalized(), root.localScale};
    for (int i = n - 2; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        p.pos = p.pos + p.rot * Vec3::Scale(p.scale, t.localPosition);
        p.rot = (p.rot * t.localRotation).Normalized();
        p.scale = Vec3::Scale(p.scale, t.localScale);
    }
    return p;
}

// Pose of `go` in the frame of its ancestor `top` (unscaled; `topScale` is top's world scale).
inline Pose PoseUnder(const GameObject* go, const GameObject* top, Vec3 topScale) {
    const GameObject* chain[64];
    int n = 0;
    for (const GameObject* g = go; g && g != top && n < 64; g = g->parent())
        chain[n++] = g;
    Pose p{Vec3{}, Quat{}, topScale};
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = chain[i]->transform();
        p.pos = p.pos + p.rot * Vec3::Scale(p.scale, t.localPosition);
        p.rot = (p.rot * t.localRotation).Normalized();
        p.scale = Vec3::Scale(p.scale, t.localScale);
    }
    return p;
}

inline std::uint64_t PairKey(int a, int b) {
    auto lo = static_cast<std::uint64_t>(std::min(a, b));
    auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}

inline btTransform BodyFrame(const Pose& p, Vec3 com) {
    return ToBt(p.pos + p.rot * com, p.rot);
}

inline bool IsIdentity(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}

inline Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The shapes a body may still point at until it is rebuilt.
struct RetiredShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<float> heights;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w)
        : self(w), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    }

    struct TriggerPair {
        std::uint64_t key;
        Collider* a;
        int aSerial;
        Collider* b;
        int bSerial;
    };
    struct Pending {
        enum Kind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit } kind;
        Collider* self;
        int selfSerial;
        Collider* other;
        int otherSerial;
        Collision collision;
    };

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<ConfigurableJoint*> joints;
    int nextSerial = 1;
    int triggers = 0;  // own-object triggers in the world
    bool topologyDirty = true;
    std::uint64_t seenHierarchy = ~std::uint64_t{0};  // Engine::hierarchyVersion() at the last sync
    bool aabbsStale = false;
    std::vector<physics_detail::RetiredShape> retired;
    std::vector<TriggerPair> triggerPairs;   // sorted by key
    std::vector<std::uint64_t> contactKeys;  // sorted
    std::vector<Pending> pending;

    // Work lists of the contact and trigger passes, kept between steps so that a step allocates
    // nothing once they have grown.
    struct Touch {
        std::uint64_t key;
        Collider* c0;  // on the manifold's body 0
        Collider* c1;
        const btPersistentManifold* manifold;
        int manifoldIndex;
        int point;
    };
    std::vector<Touch> touches;
    std::vector<std::uint64_t> keysNow;
    std::vector<TriggerPair> pairsNow;
    std::vector<Pending> exits, enters, stays;
    std::vector<btCollisionObject*> movers;  // bodies and triggers that follow them
    std::vector<ColliderState*> followers;   // own objects that follow a body
    std::vector<Collider*> ownTriggers;      // triggers with objects of their own
    bool ownObjectsStale = true;
    std::vector<btCollisionObject*> found;
    std::vector<int> hitIndices;

    // Registration (PhysicsWorld.cpp).
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddJoint(ConfigurableJoint& j);
    void RemoveJoint(ConfigurableJoint& j);
    void Forget(int serial);
    void Retire(ColliderState& cs);

    // Colliders (PhysicsSync.cpp).
    bool BuildShape(ColliderState& cs, const ColliderShape& s, Vec3 scale);
    ColliderState::Place Desired(const ColliderState& cs) const;
    void Place(ColliderState& cs, ColliderState::Place to);
    void RecomputeAttachments();
    static ColliderState::Key OwnKey(const ColliderState& cs, const GameObject* go);
    bool Unchanged(const Collider& c, const ColliderState& cs) const;
    void SyncCollider(Collider& c);
    void FollowBody(ColliderState& cs);
    void ListOwnObjects();
    void MoveFollowers();

    // Bodies (PhysicsSync.cpp).
    void ApplySettings(BodyState& b);
    void ApplyMass(BodyState& b);
    void ApplyGravity(BodyState& b);
    void ApplyDamping(BodyState& b);
    void ApplyConstraints(BodyState& b);
    void RebuildBody(BodyState& b, bool repose);
    void SyncBody(Rigidbody& rb);
    void WriteBack();

    // Joints (PhysicsJoints.cpp).
    void DropJoint(ConfigurableJoint& j);
    static bool BodyReady(Rigidbody* rb, PhysicsWorld* w);
    void SyncJoint(ConfigurableJoint& j);

    // Moves between scenes (PhysicsWorld.cpp).
    void Migrate();

    // Pushing the scene into Bullet before a step or a query (PhysicsSync.cpp).
    void Sync();
    void RefreshAabbs();

    // Contacts, triggers and their dispatch (PhysicsContacts.cpp).
    static bool OwnsObject(const Collider& c, const btCollisionObject* o);
    void CollectContacts();
    void TestTriggers();
    void TestTrigger(Collider& c, btCollisionObject* other);
    bool Live(Collider* c, int serial) const;
    bool Dispatch(const std::shared_ptr<bool>& alive);
    bool AnyTrigger() const { return triggers > 0 || !triggerPairs.empty(); }

    // Ray queries (PhysicsQueries.cpp).
    struct RayCb;
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask, RaycastHit* hit,
                 bool triggers);
};

}  // namespace th
