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
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/JointState.h"
#include "platform/physics/RayBox.h"
#include "platform/physics/Rigidbody.h"

namespace th {

namespace {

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
Pose WorldPose(const GameObject* go) {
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
Pose PoseUnder(const GameObject* go, const GameObject* top, Vec3 topScale) {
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

std::uint64_t ChainHash(const GameObject* go) {
    std::uint64_t h = 1469598103934665603ull;
    for (const GameObject* g = go; g; g = g->parent()) {
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(g));
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t PairKey(int a, int b) {
    auto lo = static_cast<std::uint64_t>(std::min(a, b));
    auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}

btTransform BodyFrame(const Pose& p, Vec3 com) {
    return ToBt(p.pos + p.rot * com, p.rot);
}

bool IsIdentity(const btTransform& t) {
    btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f;
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The shapes a body may still point at until it is rebuilt.
struct RetiredShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<float> heights;
};

}  // namespace

// ---- the world's insides ----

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
    bool aabbsStale = false;
    std::vector<RetiredShape> retired;
    std::vector<TriggerPair> triggerPairs;   // sorted by key
    std::vector<std::uint64_t> contactKeys;  // sorted
    std::vector<Pending> pending;

    // ---- registration ----

    void AddBody(Rigidbody& rb) {
        if (!rb.state_) rb.state_ = std::make_unique<BodyState>(&rb);
        BodyState& b = *rb.state_;
        b.serial = nextSerial++;
        b.applied = false;
        b.shapeDirty = true;
        b.synced = false;
        rb.world_ = &self;
        bodies.push_back(&rb);
        Pose p = WorldPose(rb.gameObject());
        btTransform t = BodyFrame(p, rb.centerOfMass);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        topologyDirty = true;
    }

    void RemoveBody(Rigidbody& rb) {
        BodyState& b = *rb.state_;
        for (ConfigurableJoint* j : joints)
            if (j->state_->inWorld && (j->state_->own == &rb || j->state_->other == &rb))
                DropJoint(*j);
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        b.body->setCollisionShape(&b.empty);
        b.compound.reset();
        for (ColliderState* p : b.parts) {
            p->place = ColliderState::Place::None;
            p->partOf = nullptr;
            p->child = -1;
        }
        b.parts.clear();
        for (Collider* c : colliders) {
            ColliderState& cs = *c->state_;
            if (cs.body == &b) {
                cs.body = nullptr;
                cs.posed = false;
            }
        }
        std::erase(bodies, &rb);
        b.serial = 0;
        rb.world_ = nullptr;
        topologyDirty = true;
    }

    void AddCollider(Collider& c) {
        if (!c.state_) c.state_ = std::make_unique<ColliderState>(&c);
        ColliderState& cs = *c.state_;
        cs.serial = nextSerial++;
        cs.body = nullptr;
        cs.place = ColliderState::Place::None;
        cs.built = false;
        cs.posed = false;
        cs.chain = 0;
        c.world_ = &self;
        colliders.push_back(&c);
        topologyDirty = true;
    }

    void RemoveCollider(Collider& c) {
        ColliderState& cs = *c.state_;
        BodyState* was = cs.place == ColliderState::Place::BodyPart ? cs.partOf : nullptr;
        Place(cs, ColliderState::Place::None);
        // The body must let go of the shape before the shape goes.
        if (was) RebuildBody(*was, false);
        Forget(cs.serial);
        cs.serial = 0;
        cs.body = nullptr;
        cs.built = false;
        Retire(cs);
        std::erase(colliders, &c);
        c.world_ = nullptr;
    }

    void AddJoint(ConfigurableJoint& j) {
        if (!j.state_) j.state_ = std::make_unique<JointState>();
        j.world_ = &self;
        joints.push_back(&j);
    }

    void RemoveJoint(ConfigurableJoint& j) {
        DropJoint(j);
        std::erase(joints, &j);
        j.world_ = nullptr;
    }

    // Drops every pair and pending callback involving that collider: it hears no more.
    void Forget(int serial) {
        std::erase_if(triggerPairs, [&](const TriggerPair& p) {
            return p.aSerial == serial || p.bSerial == serial;
        });
        std::erase_if(contactKeys, [&](std::uint64_t k) {
            return static_cast<int>(k >> 32) == serial ||
                   static_cast<int>(k & 0xffffffffu) == serial;
        });
    }

    void Retire(ColliderState& cs) {
        if (!cs.shape) return;
        RetiredShape r;
        r.shape = std::move(cs.shape);
        r.mesh = std::move(cs.mesh);
        r.heights = std::move(cs.heights);
        cs.heights.clear();
        retired.push_back(std::move(r));
    }

    // ---- colliders ----

    bool BuildShape(ColliderState& cs, const ColliderShape& s, Vec3 scale) {
        Retire(cs);
        cs.staticOnly = false;
        Vec3 a = Abs(scale);
        cs.offset = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(s.center, scale)));
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                Vec3 h = Vec3::Scale(Abs(s.size), a) * 0.5f;
                h = {std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)};
                cs.shape = std::make_unique<btBoxShape>(ToBt(h));
                break;
            }
            case ColliderShape::Kind::Sphere: {
                float r = std::fabs(s.radius) * std::max({a.x, a.y, a.z});
                if (r > 0) cs.shape = std::make_unique<btSphereShape>(r);
                break;
            }
            case ColliderShape::Kind::Capsule: {
                int axis = std::clamp(s.direction, 0, 2);
                float axisScale = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
                float across = axis == 0 ? std::max(a.y, a.z)
                                         : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
                float r = std::fabs(s.radius) * across;
                float straight = std::max(0.0f, std::fabs(s.height) * axisScale - 2 * r);
                if (r <= 0) break;
                if (axis == 0)
                    cs.shape = std::make_unique<btCapsuleShapeX>(r, straight);
                else if (axis == 1)
                    cs.shape = std::make_unique<btCapsuleShape>(r, straight);
                else
                    cs.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                cs.staticOnly = true;
                if (!s.vertices || !s.triangles) break;
                auto mesh = std::make_unique<btTriangleMesh>();
                const auto& v = *s.vertices;
                const auto& t = *s.triangles;
                auto vert = [&](int i) {
                    return ToBt(Vec3::Scale(v[static_cast<size_t>(i)], scale));
                };
                for (size_t i = 0; i + 2 < t.size(); i += 3) {
                    int i0 = t[i], i1 = t[i + 1], i2 = t[i + 2];
                    int n = static_cast<int>(v.size());
                    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
                    mesh->addTriangle(vert(i0), vert(i1), vert(i2));
                }
                if (mesh->getNumTriangles() == 0) break;
                cs.mesh = std::move(mesh);
                cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.mesh.get(), true);
                break;
            }
            case ColliderShape::Kind::HeightField: {
                cs.staticOnly = true;
                if (!s.heights || s.columns < 2 || s.rows < 2 || s.spacing <= 0) break;
                size_t n = static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows);
                if (s.heights->size() < n) break;
                cs.heights.assign(s.heights->begin(), s.heights->begin() + static_cast<long>(n));
                auto [lo, hi] = std::minmax_element(cs.heights.begin(), cs.heights.end());
                float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
                auto hf = std::make_unique<btHeightfieldTerrainShape>(
                    s.columns, s.rows, cs.heights.data(), minH, maxH, 1, false);
                hf->setLocalScaling(btVector3(s.spacing * a.x, a.y, s.spacing * a.z));
                cs.offset.setOrigin(cs.offset.getOrigin() +
                                    btVector3(0, (minH + maxH) * 0.5f * a.y, 0));
                cs.shape = std::move(hf);
                break;
            }
        }
        return cs.shape != nullptr;
    }

    ColliderState::Place Desired(const ColliderState& cs) const {
        if (!cs.shape) return ColliderState::Place::None;
        if (cs.body && !cs.builtTrigger)
            return cs.staticOnly ? ColliderState::Place::None : ColliderState::Place::BodyPart;
        return ColliderState::Place::OwnObject;
    }

    // Moves the collider into the place given, out of where it was.
    void Place(ColliderState& cs, ColliderState::Place to) {
        using P = ColliderState::Place;
        // Leave.
        if (cs.place == P::BodyPart && cs.partOf) {
            std::erase(cs.partOf->parts, &cs);
            cs.partOf->shapeDirty = true;
            cs.partOf = nullptr;
            cs.child = -1;
        } else if (cs.place == P::OwnObject && cs.objectInWorld) {
            world.removeCollisionObject(cs.object.get());
            cs.objectInWorld = false;
        }
        if (cs.countedTrigger) {
            --triggers;
            cs.countedTrigger = false;
        }
        cs.keyed = false;
        cs.place = P::None;
        cs.posed = false;
        // Enter.
        if (to == P::BodyPart && cs.body) {
            cs.body->parts.push_back(&cs);
            cs.body->shapeDirty = true;
            cs.partOf = cs.body;
            cs.place = P::BodyPart;
        } else if (to == P::OwnObject && cs.shape) {
            if (!cs.object) {
                cs.object = std::make_unique<btCollisionObject>();
                cs.object->setUserPointer(&cs.tag);
            }
            cs.object->setCollisionShape(cs.shape.get());
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (cs.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            cs.object->setCollisionFlags(flags);
            cs.object->setActivationState(ISLAND_SLEEPING);
            if (cs.builtTrigger)
                world.addCollisionObject(cs.object.get(), kGroupTrigger, 0);
            else
                world.addCollisionObject(cs.object.get(), kGroupStatic, kGroupDynamic);
            cs.objectInWorld = true;
            cs.place = P::OwnObject;
            if (cs.builtTrigger) {
                ++triggers;
                cs.countedTrigger = true;
            }
        }
    }

    void RecomputeAttachments() {
        std::unordered_map<const GameObject*, BodyState*> bodyAt;
        for (Rigidbody* rb : bodies)
            bodyAt.emplace(rb->gameObject(), rb->state_.get());
        for (Collider* c : colliders) {
            ColliderState& cs = *c->state_;
            cs.chain = ChainHash(c->gameObject());
            BodyState* found = nullptr;
            for (const GameObject* g = c->gameObject(); g && !found; g = g->parent()) {
                auto it = bodyAt.find(g);
                if (it != bodyAt.end()) found = it->second;
            }
            if (found != cs.body) {
                cs.body = found;
                cs.posed = false;
            }
        }
        topologyDirty = false;
    }

    // The pose key of a collider whose pose follows from its own object's local transform
    // alone; false for deeper hierarchies (worked out in full every step).
    static bool PoseKey(const ColliderState& cs, const GameObject* go, ColliderState::Key& key) {
        const GameObject* top = cs.body ? cs.body->owner->gameObject() : nullptr;
        if (top && top->parent()) return false;
        const Transform& t = go->transform();
        if (go == top) {
            key = {Vec3{}, Quat{}, Vec3::One(), top->transform().localScale};
            return true;
        }
        if (go->parent() != top) return false;
        key = {t.localPosition, t.localRotation, t.localScale,
               top ? top->transform().localScale : Vec3::One()};
        return true;
    }

    void SyncCollider(Collider& c) {
        using P = ColliderState::Place;
        ColliderState& cs = *c.state_;
        GameObject* go = c.gameObject();
        ColliderShape s = c.shape();
        ColliderState::Key key;
        bool keyed = PoseKey(cs, go, key);
        if (keyed && cs.keyed && key == cs.key && cs.posed && cs.built && s == cs.builtShape &&
            c.isTrigger == cs.builtTrigger && Desired(cs) == cs.place &&
            (cs.place != P::BodyPart || cs.partOf == cs.body))
            return;  // nothing that decides its shape or pose has changed
        Pose pose;
        if (cs.body) {
            GameObject* top = cs.body->owner->gameObject();
            pose = PoseUnder(go, top, WorldPose(top).scale);
        } else {
            pose = WorldPose(go);
        }
        bool trig = c.isTrigger;
        if (!cs.built || !(s == cs.builtShape) || pose.scale != cs.builtScale ||
            trig != cs.builtTrigger) {
            bool ok = BuildShape(cs, s, pose.scale);
            if (!ok && !cs.warned) {
                Log::Warning("physics: " + go->Path() + ": " + c.typeName() +
                             " has no usable shape");
                cs.warned = true;
            }
            cs.built = true;
            cs.builtShape = s;
            cs.builtScale = pose.scale;
            cs.builtTrigger = trig;
            if (cs.place != P::None) Place(cs, P::None);
        }
        P want = Desired(cs);
        if (cs.body && !trig && cs.staticOnly && cs.shape && !cs.warned) {
            Log::Warning("physics: " + go->Path() + ": " + c.typeName() +
                         " is static only and is left out of its Rigidbody");
            cs.warned = true;
        }
        if (want != cs.place || (want == P::BodyPart && cs.partOf != cs.body)) Place(cs, want);
        if (cs.place == P::None) return;

        if (cs.body) {
            // Pose in the body object's frame.
            if (!cs.posed || pose.pos != cs.seenPosition || pose.rot != cs.seenRotation) {
                bool first = !cs.posed;
                cs.rel = ToBt(pose.pos, pose.rot);
                cs.seenPosition = pose.pos;
                cs.seenRotation = pose.rot;
                cs.posed = true;
                if (cs.place == P::BodyPart) {
                    BodyState& b = *cs.body;
                    if (!first && b.compound && cs.child >= 0 && !b.shapeDirty) {
                        btTransform toBody(btQuaternion::getIdentity(), ToBt(-b.com));
                        b.compound->updateChildTransform(cs.child, toBody * cs.rel * cs.offset,
                                                         true);
                        if (b.inWorld) world.updateSingleAabb(b.body.get());
                    } else {
                        b.shapeDirty = true;
                    }
                }
            }
        } else if (!cs.posed || pose.pos != cs.seenPosition || pose.rot != cs.seenRotation) {
            cs.object->setWorldTransform(ToBt(pose.pos, pose.rot) * cs.offset);
            world.updateSingleAabb(cs.object.get());
            cs.seenPosition = pose.pos;
            cs.seenRotation = pose.rot;
            cs.posed = true;
        }
        cs.keyed = keyed;
        cs.key = key;
    }

    // Places a trigger that follows a body where the body now is.
    void FollowBody(ColliderState& cs) {
        BodyState& b = *cs.body;
        btTransform toBody(btQuaternion::getIdentity(), ToBt(-b.com));
        cs.object->setWorldTransform(b.body->getWorldTransform() * toBody * cs.rel * cs.offset);
        world.updateSingleAabb(cs.object.get());
    }

    // ---- bodies ----

    void ApplySettings(BodyState& b) {
        Rigidbody& rb = *b.owner;
        btRigidBody& body = *b.body;
        bool kin = rb.isKinematic;
        bool wasKinematic = b.applied && b.kinematic;
        int flags = body.getCollisionFlags();
        if (kin) {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            ApplyMass(b);
            if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.forceActivationState(ACTIVE_TAG);
                body.setDeactivationTime(0);
            }
        }
        b.kinematic = kin;
        ApplyGravity(b);
        ApplyDamping(b);
        ApplyConstraints(b);
        b.applied = true;
    }

    void ApplyMass(BodyState& b) {
        btRigidBody& body = *b.body;
        float m = std::max(b.owner->mass, 1e-3f);
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body.getCollisionShape();
        if (shape == &b.empty) {
            float i = 0.4f * m * 0.25f;  // a half-metre ball
            inertia.setValue(i, i, i);
        } else {
            shape->calculateLocalInertia(m, inertia);
        }
        body.setMassProps(m, inertia);
        body.updateInertiaTensor();
        b.mass = b.owner->mass;
    }

    void ApplyGravity(BodyState& b) {
        btRigidBody& body = *b.body;
        bool on = b.owner->useGravity && !b.owner->isKinematic;
        if (on) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        b.gravity = b.owner->useGravity;
    }

    void ApplyDamping(BodyState& b) {
        auto fraction = [](float perSecond) {
            return std::clamp(1.0f - std::exp(-std::max(0.0f, perSecond)), 0.0f, 1.0f);
        };
        b.body->setDamping(fraction(b.owner->drag), fraction(b.owner->angularDrag));
        b.drag = b.owner->drag;
        b.angularDrag = b.owner->angularDrag;
    }

    void ApplyConstraints(BodyState& b) {
        int c = b.owner->constraints;
        auto f = [&](int flag) { return (c & flag) ? 0.0f : 1.0f; };
        b.body->setLinearFactor(btVector3(f(RigidbodyConstraints::FreezePositionX),
                                          f(RigidbodyConstraints::FreezePositionY),
                                          f(RigidbodyConstraints::FreezePositionZ)));
        b.body->setAngularFactor(btVector3(f(RigidbodyConstraints::FreezeRotationX),
                                           f(RigidbodyConstraints::FreezeRotationY),
                                           f(RigidbodyConstraints::FreezeRotationZ)));
        b.constraints = c;
    }

    // Rebuilds the body's shape from its parts and puts it (back) into the world.
    void RebuildBody(BodyState& b, bool repose) {
        Rigidbody& rb = *b.owner;
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        Vec3 com = rb.centerOfMass;
        btTransform toBody(btQuaternion::getIdentity(), ToBt(-com));
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = &b.empty;
        for (size_t i = 0; i < b.parts.size(); ++i)
            b.parts[i]->child = static_cast<int>(i);
        if (b.parts.size() == 1 && IsIdentity(toBody * b.parts[0]->rel * b.parts[0]->offset)) {
            shape = b.parts[0]->shape.get();
        } else if (!b.parts.empty()) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
            for (ColliderState* p : b.parts)
                compound->addChildShape(toBody * p->rel * p->offset, p->shape.get());
            shape = compound.get();
        }
        b.body->setCollisionShape(shape);
        b.compound = std::move(compound);
        if (repose && b.applied && com != b.com) {
            btTransform t = BodyFrame(WorldPose(rb.gameObject()), com);
            b.body->setWorldTransform(t);
            b.body->setInterpolationWorldTransform(t);
        }
        b.com = com;
        ApplySettings(b);
        int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
        int mask = b.kinematic ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic);
        world.addRigidBody(b.body.get(), group, mask);
        b.inWorld = true;
        b.shapeDirty = false;
    }

    void SyncBody(Rigidbody& rb) {
        BodyState& b = *rb.state_;
        if (!b.applied || rb.isKinematic != b.kinematic || rb.centerOfMass != b.com)
            b.shapeDirty = true;
        if (b.shapeDirty) {
            RebuildBody(b, true);
        } else {
            if (rb.mass != b.mass && !b.kinematic) ApplyMass(b);
            if (rb.useGravity != b.gravity) ApplyGravity(b);
            if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) ApplyDamping(b);
            if (rb.constraints != b.constraints) ApplyConstraints(b);
        }
        GameObject* go = rb.gameObject();
        const Transform& t = go->transform();
        if (b.kinematic) {
            btTransform target = BodyFrame(WorldPose(go), b.com);
            const btTransform& now = b.body->getWorldTransform();
            b.sweeping = false;
            if (!b.synced || !(target == now)) {
                btQuaternion turn = target.getRotation() * now.getRotation().inverse();
                bool jump = !b.synced ||
                            (target.getOrigin() - now.getOrigin()).length() > kTeleportDistance ||
                            std::fabs(turn.getAngleShortestPath()) > kTeleportAngle;
                if (jump) {
                    b.body->setWorldTransform(target);
                    b.body->setInterpolationWorldTransform(target);
                    world.updateSingleAabb(b.body.get());
                } else {
                    // Moved by game code: the body sweeps there during the step, so that what it
                    // carries or pushes moves with it. Bullet derives a kinematic body's velocity
                    // from its interpolation transform to its current one, so the interpolation
                    // transform is set one move behind; the body is put at the target afterwards.
                    btTransform behind(turn.inverse() * now.getRotation(),
                                       now.getOrigin() * 2 - target.getOrigin());
                    b.body->setInterpolationWorldTransform(behind);
                    b.target = target;
                    b.sweeping = true;
                }
                b.synced = true;
            }
        } else if (!b.synced || t.version() != b.seenVersion || t.localPosition != b.seenPosition ||
                   t.localRotation != b.seenRotation) {
            // Game code moved the object: the body goes there, keeping its velocity.
            btTransform target = BodyFrame(WorldPose(go), b.com);
            b.body->setWorldTransform(target);
            b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
            b.synced = true;
            b.seenVersion = t.version();
            b.seenPosition = t.localPosition;
            b.seenRotation = t.localRotation;
        }
        b.preVelocity = b.body->getLinearVelocity();
    }

    void WriteBack() {
        for (Rigidbody* rb : bodies) {
            BodyState& b = *rb->state_;
            if (b.kinematic && b.sweeping && b.inWorld) {
                b.body->setWorldTransform(b.target);
                b.body->setInterpolationWorldTransform(b.target);
                world.updateSingleAabb(b.body.get());
                b.sweeping = false;
                continue;
            }
            if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
            const btTransform& w = b.body->getWorldTransform();
            Quat rot = FromBt(w.getRotation());
            Vec3 pos = FromBt(w.getOrigin()) - rot * b.com;
            Transform& t = rb->gameObject()->transform();
            t.SetPosition(pos);
            t.SetRotation(rot);
            b.seenVersion = t.version();
            b.seenPosition = t.localPosition;
            b.seenRotation = t.localRotation;
        }
    }

    // ---- joints ----

    void DropJoint(ConfigurableJoint& j) {
        JointState& s = *j.state_;
        if (s.inWorld) world.removeConstraint(s.constraint.get());
        s.inWorld = false;
        s.constraint.reset();
    }

    static bool BodyReady(Rigidbody* rb, PhysicsWorld* w) {
        return rb && rb->world_ == w && rb->state_ && rb->state_->inWorld;
    }

    void SyncJoint(ConfigurableJoint& j) {
        JointState& s = *j.state_;
        Rigidbody* own = j.gameObject()->GetComponent<Rigidbody>();
        Rigidbody* other = j.connectedBody.get();
        if (other == own) other = nullptr;
        bool want = BodyReady(own, &self) && (!other || BodyReady(other, &self));
        int motions[6] = {j.xMotion,        j.yMotion,        j.zMotion,
                          j.angularXMotion, j.angularYMotion, j.angularZMotion};
        float limits[5] = {j.linearLimit, j.lowAngularXLimit, j.highAngularXLimit, j.angularYLimit,
                           j.angularZLimit};
        bool same = s.own == own && s.other == other && s.hadOther == (other != nullptr) &&
                    s.anchor == j.anchor && s.collide == j.enableCollision &&
                    std::equal(motions, motions + 6, s.motions) &&
                    std::equal(limits, limits + 5, s.limits) &&
                    (j.autoConfigureConnectedAnchor || s.connectedAnchor == j.connectedAnchor);
        if (s.inWorld && (!want || !same)) DropJoint(j);
        if (!want || s.inWorld) return;

        btRigidBody& a = *own->state_->body;
        Pose pa = WorldPose(own->gameObject());
        btTransform frameOwn(btQuaternion::getIdentity(),
                             ToBt(Vec3::Scale(pa.scale, j.anchor) - own->state_->com));
        const btTransform& ownWorld = a.getWorldTransform();
        btTransform anchorWorld = ownWorld * frameOwn;
        if (other) {
            btRigidBody& b = *other->state_->body;
            const btTransform& bw = b.getWorldTransform();
            btVector3 inB;
            Pose pb = WorldPose(other->gameObject());
            if (j.autoConfigureConnectedAnchor) {
                inB = bw.inverse() * anchorWorld.getOrigin();
                Vec3 local = pb.rot.Inverse() * (FromBt(anchorWorld.getOrigin()) - pb.pos);
                auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
                j.connectedAnchor = {local.x * inv(pb.scale.x), local.y * inv(pb.scale.y),
                                     local.z * inv(pb.scale.z)};
            } else {
                inB = ToBt(Vec3::Scale(pb.scale, j.connectedAnchor) - other->state_->com);
            }
            btTransform frameOther(bw.getRotation().inverse() * ownWorld.getRotation(), inB);
            s.constraint =
                std::make_unique<btGeneric6DofSpring2Constraint>(b, a, frameOther, frameOwn);
        } else {
            btVector3 pw =
                j.autoConfigureConnectedAnchor ? anchorWorld.getOrigin() : ToBt(j.connectedAnchor);
            if (j.autoConfigureConnectedAnchor) j.connectedAnchor = FromBt(pw);
            btTransform frameWorld(ownWorld.getRotation(), pw);
            s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
                btTypedConstraint::getFixedBody(), a, frameWorld, frameOwn);
        }
        auto range = [](int motion, float lo, float hi, int axis,
                        btGeneric6DofSpring2Constraint& c) {
            if (motion == JointMotion::Locked)
                c.setLimit(axis, 0, 0);
            else if (motion == JointMotion::Limited)
                c.setLimit(axis, lo, hi);
            else
                c.setLimit(axis, 1, -1);
        };
        auto& c = *s.constraint;
        float lin = std::fabs(j.linearLimit);
        for (int i = 0; i < 3; ++i)
            range(motions[i], -lin, lin, i, c);
        range(j.angularXMotion, j.lowAngularXLimit * kDeg2Rad, j.highAngularXLimit * kDeg2Rad, 3,
              c);
        float ay = std::fabs(j.angularYLimit) * kDeg2Rad,
              az = std::fabs(j.angularZLimit) * kDeg2Rad;
        range(j.angularYMotion, -ay, ay, 4, c);
        range(j.angularZMotion, -az, az, 5, c);
        // Locked and limited axes hold firmly: a hitch should not stretch.
        for (int axis = 0; axis < 6; ++axis) {
            c.setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
            c.setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
        }
        c.setOverrideNumSolverIterations(20);
        world.addConstraint(s.constraint.get(), !j.enableCollision);
        a.activate(true);
        if (other) other->state_->body->activate(true);
        s.inWorld = true;
        s.own = own;
        s.other = other;
        s.hadOther = other != nullptr;
        s.anchor = j.anchor;
        s.connectedAnchor = j.connectedAnchor;
        s.collide = j.enableCollision;
        std::copy(motions, motions + 6, s.motions);
        std::copy(limits, limits + 5, s.limits);
    }

    // ---- migration between scenes ----

    // Members whose object has moved to another scene join that scene's world.
    void Migrate() {
        Scene* mine = &self.scene();
        auto moved = [mine](const auto& list) {
            return std::any_of(list.begin(), list.end(), [mine](const Component* c) {
                return c->gameObject()->scene() != mine;
            });
        };
        if (!moved(bodies) && !moved(colliders) && !moved(joints)) return;
        std::vector<Rigidbody*> rbs;
        std::vector<Collider*> cs;
        std::vector<ConfigurableJoint*> js;
        for (Rigidbody* rb : bodies)
            if (rb->gameObject()->scene() != mine) rbs.push_back(rb);
        for (Collider* c : colliders)
            if (c->gameObject()->scene() != mine) cs.push_back(c);
        for (ConfigurableJoint* j : joints)
            if (j->gameObject()->scene() != mine) js.push_back(j);
        for (ConfigurableJoint* j : js)
            self.Remove(*j);
        for (Collider* c : cs)
            self.Remove(*c);
        for (Rigidbody* rb : rbs)
            self.Remove(*rb);
        for (Rigidbody* rb : rbs)
            if (rb->gameObject()->scene()) PhysicsWorld::For(*rb->gameObject()->scene()).Add(*rb);
        for (Collider* c : cs)
            if (c->gameObject()->scene()) PhysicsWorld::For(*c->gameObject()->scene()).Add(*c);
        for (ConfigurableJoint* j : js)
            if (j->gameObject()->scene()) PhysicsWorld::For(*j->gameObject()->scene()).Add(*j);
    }

    // ---- the step ----

    void Sync() {
        Migrate();
        for (Collider* c : colliders)
            if (!topologyDirty && ChainHash(c->gameObject()) != c->state_->chain)
                topologyDirty = true;
        if (topologyDirty) RecomputeAttachments();
        for (Collider* c : colliders)
            SyncCollider(*c);
        for (Rigidbody* rb : bodies)
            SyncBody(*rb);
        for (ConfigurableJoint* j : joints)
            SyncJoint(*j);
        retired.clear();
    }

    void RefreshAabbs() {
        if (!aabbsStale) return;
        world.updateAabbs();
        aabbsStale = false;
    }

    // The collision object carries this collider (its own, or its body's).
    static bool OwnsObject(const Collider& c, const btCollisionObject* o) {
        ObjectTag* t = ObjectTag::Of(o);
        return t && (t == &c.state_->tag || (c.state_->partOf && t == &c.state_->partOf->tag));
    }

    void CollectContacts() {
        struct Group {
            std::uint64_t key;
            Collider* c0;
            Collider* c1;
            const btPersistentManifold* m;
            std::vector<int> points;
        };
        std::vector<Group> groups;
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int pts = m->getNumContacts();
            if (pts == 0) continue;
            ObjectTag* t0 = ObjectTag::Of(m->getBody0());
            ObjectTag* t1 = ObjectTag::Of(m->getBody1());
            if (!t0 || !t1 || t0->isTrigger() || t1->isTrigger()) continue;
            size_t first = groups.size();
            for (int k = 0; k < pts; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                Collider* c0 = t0->ColliderAt(p.m_index0);
                Collider* c1 = t1->ColliderAt(p.m_index1);
                if (!c0 || !c1) continue;
                std::uint64_t key = PairKey(c0->state_->serial, c1->state_->serial);
                auto it = std::find_if(groups.begin() + static_cast<long>(first), groups.end(),
                                       [&](const Group& g) { return g.key == key; });
                if (it == groups.end()) {
                    groups.push_back({key, c0, c1, m, {}});
                    it = groups.end() - 1;
                }
                it->points.push_back(k);
            }
        }
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.key < b.key; });
        std::vector<std::uint64_t> now;
        now.reserve(groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            const Group& g = groups[i];
            if (!now.empty() && now.back() == g.key) continue;  // the same pair in another manifold
            now.push_back(g.key);
            if (std::binary_search(contactKeys.begin(), contactKeys.end(), g.key)) continue;
            // Begun this step: one report to each side.
            for (int side = 0; side < 2; ++side) {
                Collider* me = side == 0 ? g.c0 : g.c1;
                Collider* other = side == 0 ? g.c1 : g.c0;
                Pending e{Pending::CollisionEnter, me, me->state_->serial, other,
                          other->state_->serial,   {}};
                e.collision.collider = other;
                e.collision.gameObject = other->gameObject();
                e.collision.rigidbody = other->attachedRigidbody();
                Rigidbody* mine = me->attachedRigidbody();
                btVector3 vo = e.collision.rigidbody ? e.collision.rigidbody->state_->preVelocity
                                                     : btVector3(0, 0, 0);
                btVector3 vm = mine ? mine->state_->preVelocity : btVector3(0, 0, 0);
                e.collision.relativeVelocity = FromBt(vo - vm);
                for (size_t gi = i; gi < groups.size() && groups[gi].key == g.key; ++gi) {
                    const Group& gg = groups[gi];
                    // Bullet's normal is on body 1, pointing at body 0.
                    bool body0 = OwnsObject(*me, gg.m->getBody0());
                    for (int k : gg.points) {
                        const btManifoldPoint& p = gg.m->getContactPoint(k);
                        ContactPoint cp;
                        cp.point =
                            FromBt(body0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
                        cp.normal = FromBt(body0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
                        cp.separation = p.getDistance();
                        cp.thisCollider = me;
                        cp.otherCollider = other;
                        e.collision.contacts.push_back(cp);
                    }
                }
                pending.push_back(std::move(e));
            }
        }
        contactKeys = std::move(now);
    }

    struct PairTest : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* other = nullptr;
        std::vector<int> indices;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            int idx = w0->getCollisionObject() == other
                          ? i0
                          : (w1->getCollisionObject() == other ? i1 : -1);
            if (std::find(indices.begin(), indices.end(), idx) == indices.end())
                indices.push_back(idx);
            return 0;
        }
    };

    struct Gather : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* p) override {
            found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
            return true;
        }
    };

    void TestTriggers() {
        std::vector<TriggerPair> now;
        Gather gather;
        for (Collider* c : colliders) {
            ColliderState& cs = *c->state_;
            if (cs.place != ColliderState::Place::OwnObject || !cs.builtTrigger ||
                !cs.objectInWorld)
                continue;
            btVector3 mn, mx;
            cs.object->getCollisionShape()->getAabb(cs.object->getWorldTransform(), mn, mx);
            gather.found.clear();
            broadphase.aabbTest(mn, mx, gather);
            for (btCollisionObject* o : gather.found) {
                if (o == cs.object.get()) continue;
                ObjectTag* tag = ObjectTag::Of(o);
                if (!tag) continue;
                BodyState* ob =
                    tag->body ? tag->body : (tag->collider ? tag->collider->body : nullptr);
                if (ob && ob == cs.body) continue;  // parts of the same body
                if (!ob && !cs.body) continue;      // two static things never report
                // Two triggers find each other twice; test the pair once.
                if (tag->isTrigger() && tag->collider->serial < cs.serial) continue;
                PairTest test;
                test.other = o;
                world.contactPairTest(cs.object.get(), o, test);
                for (int idx : test.indices) {
                    Collider* oc = tag->ColliderAt(idx);
                    if (!oc) continue;
                    int os = oc->state_->serial;
                    if (cs.serial < os)
                        now.push_back({PairKey(cs.serial, os), c, cs.serial, oc, os});
                    else
                        now.push_back({PairKey(cs.serial, os), oc, os, c, cs.serial});
                }
            }
        }
        std::sort(now.begin(), now.end(),
                  [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
        now.erase(
            std::unique(now.begin(), now.end(),
                        [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
            now.end());
        std::vector<Pending> exits, enters, stays;
        auto both = [](std::vector<Pending>& out, Pending::Kind k, const TriggerPair& p) {
            out.push_back({k, p.a, p.aSerial, p.b, p.bSerial, {}});
            out.push_back({k, p.b, p.bSerial, p.a, p.aSerial, {}});
        };
        size_t i = 0, k = 0;
        while (i < triggerPairs.size() || k < now.size()) {
            if (k == now.size() || (i < triggerPairs.size() && triggerPairs[i].key < now[k].key)) {
                both(exits, Pending::TriggerExit, triggerPairs[i++]);
            } else if (i == triggerPairs.size() || now[k].key < triggerPairs[i].key) {
                both(enters, Pending::TriggerEnter, now[k++]);
            } else {
                both(stays, Pending::TriggerStay, now[k]);
                ++i, ++k;
            }
        }
        triggerPairs = std::move(now);
        for (auto* list : {&exits, &enters, &stays})
            for (auto& e : *list)
                pending.push_back(std::move(e));
    }

    bool Live(Collider* c, int serial) const {
        return c->world_ == &self && c->state_ && c->state_->serial == serial;
    }

    // Runs the collected callbacks. Returns false when the world went away during one.
    bool Dispatch(const std::shared_ptr<bool>& alive) {
        auto list = std::move(pending);
        pending.clear();
        for (Pending& e : list) {
            // A callback may have thrown the scene away, this world with it: nothing here may
            // be touched then.
            if (!*alive) return false;
            if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) continue;
            GameObject* objs[2] = {e.self->gameObject(), nullptr};
            if (Rigidbody* rb = e.self->attachedRigidbody(); rb && rb->gameObject() != objs[0])
                objs[1] = rb->gameObject();
            for (GameObject* go : objs) {
                if (!go) continue;
                if (!*alive) return false;
                if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) break;
                auto comps = go->components();
                for (auto& c : comps) {
                    if (!*alive) return false;
                    if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) break;
                    if (!c->isActiveAndEnabled()) continue;
                    switch (e.kind) {
                        case Pending::CollisionEnter:
                            c->OnCollisionEnter(e.collision);
                            break;
                        case Pending::TriggerEnter:
                            c->OnTriggerEnter(*e.other);
                            break;
                        case Pending::TriggerStay:
                            c->OnTriggerStay(*e.other);
                            break;
                        case Pending::TriggerExit:
                            c->OnTriggerExit(*e.other);
                            break;
                    }
                }
            }
        }
        return *alive;
    }

    bool AnyTrigger() const { return triggers > 0 || !triggerPairs.empty(); }

    // ---- queries ----

    struct RayCb : btCollisionWorld::RayResultCallback {
        btVector3 from, to;
        unsigned mask;
        bool triggers;
        Collider* collider = nullptr;
        btVector3 normal;
        RayCb(const btVector3& a, const btVector3& b, unsigned m, bool t)
            : from(a), to(b), mask(m), triggers(t) {}
        static bool Accept(const Collider* c, unsigned mask, bool triggers) {
            if (!c) return false;
            if (c->state_->builtTrigger && !triggers) return false;
            int layer = c->gameObject()->layer;
            return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
        }
        void Take(const btCollisionObject* o, Collider* c, btScalar fraction, const btVector3& n) {
            m_closestHitFraction = fraction;
            m_collisionObject = o;
            collider = c;
            normal = n;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            ObjectTag* tag = ObjectTag::Of(o);
            if (!tag) return false;
            if (tag->collider && !Accept(tag->collider->owner, mask, triggers)) return false;
            if (IsBoxObject(o)) {
                // Boxes are tested exactly here and skipped by Bullet.
                btScalar f;
                btVector3 n;
                Collider* c = tag->ColliderAt(-1);
                if (Accept(c, mask, triggers) && RayBox(from, to, *o, f, n) &&
                    f < m_closestHitFraction)
                    const_cast<RayCb*>(this)->Take(o, c, f, n);
                return false;
            }
            return true;  // a body's parts are checked one by one
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            ObjectTag* tag = ObjectTag::Of(r.m_collisionObject);
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = tag ? tag->ColliderAt(index) : nullptr;
            if (!Accept(c, mask, triggers) || r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            Take(r.m_collisionObject, c, r.m_hitFraction,
                 normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
            return r.m_hitFraction;
        }
    };

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask, RaycastHit* hit,
                 bool triggers) {
        Vec3 d = direction.Normalized();
        if (d.Length() == 0 || !(maxDistance > 0)) return false;
        float len = std::min(maxDistance, 1e6f);
        btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
        RayCb cb(from, to, mask, triggers);
        world.rayTest(from, to, cb);
        if (!cb.hasHit() || !cb.collider) return false;
        if (hit) {
            hit->point = FromBt(from.lerp(to, cb.m_closestHitFraction));
            hit->normal = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
            hit->distance = cb.m_closestHitFraction * len;
            hit->collider = cb.collider;
            hit->rigidbody = cb.collider->attachedRigidbody();
        }
        return true;
    }
};

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>(*this)), alive_(std::make_shared<bool>(true)) {}

PhysicsWorld::~PhysicsWorld() {
    *alive_ = false;
    hooks_.clear();
    Impl& w = *impl_;
    // Members still here belong to objects that moved to another scene (or are being torn
    // down): they leave this world and, when they can, join the world of their scene.
    auto joints = w.joints;
    auto colliders = w.colliders;
    auto bodies = w.bodies;
    for (ConfigurableJoint* j : joints)
        w.RemoveJoint(*j);
    for (Collider* c : colliders)
        w.RemoveCollider(*c);
    for (Rigidbody* rb : bodies)
        w.RemoveBody(*rb);
    w.retired.clear();
    auto rejoin = [&](Component& c) {
        GameObject* go = c.gameObject();
        return go && go->scene() && go->scene() != &scene_ && c.isActiveAndEnabled();
    };
    for (Rigidbody* rb : bodies)
        if (rejoin(*rb)) For(*rb->gameObject()->scene()).Add(*rb);
    for (Collider* c : colliders)
        if (rejoin(*c)) For(*c->gameObject()->scene()).Add(*c);
    for (ConfigurableJoint* j : joints)
        if (rejoin(*j)) For(*j->gameObject()->scene()).Add(*j);
}

PhysicsWorld& PhysicsWorld::For(Scene& scene) {
    if (auto* w = scene.System<PhysicsWorld>()) return *w;
    return scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.System<PhysicsWorld>();
}

Vec3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies)
        impl_->ApplyGravity(*rb->state_);
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    auto alive = alive_;
    w.Sync();
    for (auto& [t, h] : hooks_)
        h->BeforeStep(dt);
    w.world.stepSimulation(dt, 0);
    ++steps_;
    w.WriteBack();
    for (Collider* c : w.colliders) {
        ColliderState& cs = *c->state_;
        if (cs.place == ColliderState::Place::OwnObject && cs.body && cs.posed) w.FollowBody(cs);
    }
    w.aabbsStale = true;
    for (auto& [t, h] : hooks_)
        h->AfterStep(dt);
    w.CollectContacts();
    if (w.AnyTrigger()) {
        w.RefreshAabbs();
        w.TestTriggers();
    }
    w.Dispatch(alive);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    impl_->Sync();
    impl_->RefreshAabbs();
    return impl_->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.world_ == this) return;
    if (rb.world_) rb.world_->Remove(rb);
    impl_->AddBody(rb);
    ++bodyChanges_;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb.world_ != this) return;
    impl_->RemoveBody(rb);
    ++bodyChanges_;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.world_ == this) return;
    if (c.world_) c.world_->Remove(c);
    impl_->AddCollider(c);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ == this) impl_->RemoveCollider(c);
}

void PhysicsWorld::Add(ConfigurableJoint& j) {
    if (j.world_ == this) return;
    if (j.world_) j.world_->Remove(j);
    impl_->AddJoint(j);
}

void PhysicsWorld::Remove(ConfigurableJoint& j) {
    if (j.world_ == this) impl_->RemoveJoint(j);
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

// ---- access for the vehicle library ----

btDiscreteDynamicsWorld& BulletAccess::World(PhysicsWorld& w) {
    return w.impl_->world;
}

btRigidBody* BulletAccess::Body(Rigidbody& rb) {
    return rb.world_ && rb.state_ && rb.state_->inWorld ? rb.state_->body.get() : nullptr;
}

Vec3 BulletAccess::CenterOfMass(const Rigidbody& rb) {
    return rb.state_ && rb.state_->applied ? rb.state_->com : rb.centerOfMass;
}

Collider* BulletAccess::ColliderOf(const btCollisionObject* o, int shapeIndex) {
    ObjectTag* t = ObjectTag::Of(o);
    return t ? t->ColliderAt(shapeIndex) : nullptr;
}

Rigidbody* BulletAccess::RigidbodyOf(const btCollisionObject* o) {
    ObjectTag* t = ObjectTag::Of(o);
    return t ? t->rigidbody() : nullptr;
}

bool BulletAccess::IsTrigger(const btCollisionObject* o) {
    ObjectTag* t = ObjectTag::Of(o);
    return t && t->isTrigger();
}

}  // namespace th
