// Body and collider sync: shapes built from the colliders, colliders placed on their bodies,
// settings applied, transforms pushed in before a step and written back after it.
#include "platform/physics/PhysicsWorldImpl.h"

#include <cstring>

namespace th {

using namespace physics_detail;

// Bakes `scale` into the geometry itself, so a change of scale means a rebuild. Sizes and radii
// take the absolute scale, while the centre and mesh vertices keep its sign and are mirrored by a
// negative one. Returns false, with no shape set, when the description gives nothing usable.
bool PhysicsWorld::Impl::BuildShape(ColliderState& cs, const ColliderShape& s, Vec3 scale) {
    Retire(cs);
    cs.staticOnly = false;
    Vec3 a = Abs(scale);
    cs.offset = btTransform(btQuaternion::getIdentity(), ToBt(Vec3::Scale(s.center, scale)));
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 h = Vec3::Scale(Abs(s.size), a) * 0.5f;
            // A box with no thickness on an axis still gets a half extent of 0.001 there.
            h = {std::max(h.x, 1e-3f), std::max(h.y, 1e-3f), std::max(h.z, 1e-3f)};
            cs.shape = std::make_unique<btBoxShape>(ToBt(h));
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1,
            // 3, 2) gives 1.5.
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
            // Bullet wants the length between the cap centres, not end to end: height 2 with
            // radius 0.5 at scale 1 leaves 1. A height below twice the radius gives 0, which is a
            // plain sphere.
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
            auto vert = [&](int i) { return ToBt(Vec3::Scale(v[static_cast<size_t>(i)], scale)); };
            // An incomplete triple at the end is ignored, and a triangle with an index outside the
            // vertex list is skipped on its own without losing the rest.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                int i0 = t[i], i1 = t[i + 1], i2 = t[i + 2];
                int n = static_cast<int>(v.size());
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
                mesh->addTriangle(vert(i0), vert(i1), vert(i2));
            }
            if (mesh->getNumTriangles() == 0) break;
            // The Bullet shape reads its triangles through a pointer to this mesh, so the mesh has
            // to live as long as the shape does.
            cs.mesh = std::move(mesh);
            cs.shape = std::make_unique<btBvhTriangleMeshShape>(cs.mesh.get(), true);
            break;
        }
        case ColliderShape::Kind::HeightField: {
            cs.staticOnly = true;
            if (!s.heights || s.columns < 2 || s.rows < 2 || s.spacing <= 0) break;
            size_t n = static_cast<size_t>(s.columns) * static_cast<size_t>(s.rows);
            if (s.heights->size() < n) break;
            // Bullet keeps a pointer to the heights instead of copying them. The shape therefore
            // reads this private copy, which later edits to the collider's own list cannot move or
            // resize.
            cs.heights.assign(s.heights->begin(), s.heights->begin() + static_cast<long>(n));
            auto [lo, hi] = std::minmax_element(cs.heights.begin(), cs.heights.end());
            // A perfectly flat field still gets a height range of 0.001.
            float minH = *lo, maxH = std::max(*hi, *lo + 1e-3f);
            auto hf = std::make_unique<btHeightfieldTerrainShape>(
                s.columns, s.rows, cs.heights.data(), minH, maxH, 1, false);
            hf->setLocalScaling(btVector3(s.spacing * a.x, a.y, s.spacing * a.z));
            // Bullet centres a height field on the middle of its height range. Heights from 2 to 6
            // put the shape's origin at 4, so the offset rises by 4 times the Y scale to bring
            // them back to where they were given.
            cs.offset.setOrigin(cs.offset.getOrigin() +
                                btVector3(0, (minH + maxH) * 0.5f * a.y, 0));
            cs.shape = std::move(hf);
            break;
        }
    }
    return cs.shape != nullptr;
}

// A solid collider on a body joins that body's shape, unless it is static only, in which case it
// goes nowhere. Triggers and static colliders get an object of their own. The answer rests on
// `builtTrigger` and `shape`, so the shape must be up to date first.
ColliderState::Place PhysicsWorld::Impl::Desired(const ColliderState& cs) const {
    if (!cs.shape) return ColliderState::Place::None;
    if (cs.body && !cs.builtTrigger)
        return cs.staticOnly ? ColliderState::Place::None : ColliderState::Place::BodyPart;
    return ColliderState::Place::OwnObject;
}

// Moves the collider into the place given, out of where it was.
void PhysicsWorld::Impl::Place(ColliderState& cs, ColliderState::Place to) {
    using P = ColliderState::Place;
    // Leave.
    if (cs.place == P::BodyPart && cs.partOf) {
        // `partOf` names the body whose list holds the collider, which may no longer be `body`
        // once the collider has been re-parented. Leaving has to go by `partOf`.
        std::erase(cs.partOf->parts, &cs);
        cs.partOf->shapeDirty = true;
        cs.partOf = nullptr;
        cs.child = -1;
    } else if (cs.place == P::OwnObject && cs.objectInWorld) {
        world.removeCollisionObject(cs.object.get());
        cs.objectInWorld = false;
    }
    // The flag pairs each decrement with one earlier increment, even if the collider has changed
    // its trigger setting in between.
    if (cs.countedTrigger) {
        --triggers;
        cs.countedTrigger = false;
    }
    cs.place = P::None;
    // A new place has no valid pose yet; clearing this makes SyncCollider work it out even though
    // the transforms stand still.
    cs.posed = false;
    ownObjectsStale = true;
    // Enter.
    if (to == P::BodyPart && cs.body) {
        cs.body->parts.push_back(&cs);
        // The compound is not touched here. SyncBody sees the mark later in the same sync and
        // rebuilds once, however many parts came or went.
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
        // Bullet skips pairs in which neither object is active, so an object marked asleep causes
        // no work until something active comes near. It also means that its bounds are refreshed
        // by hand after each move.
        cs.object->setActivationState(ISLAND_SLEEPING);
        // A mask of 0 keeps triggers out of Bullet's own pairs and contacts; TestTriggers finds
        // their overlaps separately.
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

namespace {

// The transforms a pose follows from: `go` and its ancestors, up to but not including `top`.
void ChainOf(const GameObject* go, const GameObject* top, std::vector<const Transform*>& out) {
    // With a null `top` the chain runs to the scene root. When `go` is `top` it stays empty, so no
    // transform can make the pose stale.
    out.clear();
    for (const GameObject* g = go; g && g != top; g = g->parent())
        out.push_back(&g->transform());
}

// Bit for bit the same (a cheaper test than comparing each number, and a stricter one).
template <class T>
bool SameBits(const T& a, const T& b) {
    // Values that are equal but differ in bits, such as 0 and -0, count as changed. That only
    // costs one full pass through SyncCollider.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One of them was changed through its setters after the clock read `since`.
bool Moved(const std::vector<const Transform*>& chain, std::uint64_t since) {
    // A stamp equal to `since` counts as already taken in; only a later one is a move.
    for (const Transform* t : chain)
        if (t->version() > since) return true;
    return false;
}

}  // namespace

// Finds the body each collider belongs to and records the transforms that poses depend on. The map
// is filled from the bodies before the colliders search it, so their order in the lists does not
// matter.
void PhysicsWorld::Impl::RecomputeAttachments() {
    std::unordered_map<const GameObject*, BodyState*> bodyAt;
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        bodyAt.emplace(rb->gameObject(), &b);
        b.chain = ChainHash(rb->gameObject());
        ChainOf(rb->gameObject(), nullptr, b.poseChain);
        // The chain has been replaced, so a kinematic body must work its target out again even if
        // no transform carries a newer stamp.
        b.targetStale = true;
    }
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state_;
        cs.chain = ChainHash(c->gameObject());
        BodyState* found = nullptr;
        // The search starts at the collider's own object and climbs, so the nearest body wins when
        // bodies are nested.
        for (const GameObject* g = c->gameObject(); g && !found; g = g->parent()) {
            auto it = bodyAt.find(g);
            if (it != bodyAt.end()) found = it->second;
        }
        if (found != cs.body) {
            // Only the link changes here. SyncCollider then finds that `partOf` and `body` differ
            // and moves the collider from the old body's parts to the new one's.
            cs.body = found;
            cs.posed = false;
            ownObjectsStale = true;
        }
        // The chain stops below the body's object because a moving body carries its parts along;
        // their pose within it does not change.
        ChainOf(c->gameObject(), found ? found->owner->gameObject() : nullptr, cs.poseChain);
    }
    topologyDirty = false;
}

// The collider's own local placement (none for one on its body's own object) and the scale of
// its body's object: read every sync, so that writing the fields directly is seen as well.
ColliderState::Key PhysicsWorld::Impl::OwnKey(const ColliderState& cs, const GameObject* go) {
    const GameObject* top = cs.body ? cs.body->owner->gameObject() : nullptr;
    Vec3 topScale = top ? top->transform().lossyScale() : Vec3::One();
    // On the body's own object the local placement is the body's movement, not an offset within
    // it, so neutral values stand in for it.
    if (go == top) return {Vec3{}, Quat{}, Vec3::One(), topScale};
    const Transform& t = go->transform();
    return {t.localPosition, t.localRotation, t.localScale, topScale};
}

// Nothing that decides the collider's shape or pose has changed since it was last placed: the
// test every collider takes at every sync, so it reads no more than it must.
bool PhysicsWorld::Impl::Unchanged(const Collider& c, const ColliderState& cs) const {
    // The flags come first because they cost least, and a collider never placed or built has no
    // key worth comparing.
    if (!cs.posed || !cs.built || c.isTrigger != cs.builtTrigger) return false;
    const GameObject* go = c.gameObject();
    const GameObject* top = cs.body ? cs.body->owner->gameObject() : nullptr;
    if (go != top) {
        const Transform& t = go->transform();
        if (!SameBits(t.localPosition, cs.key.position) ||
            !SameBits(t.localRotation, cs.key.rotation) || !SameBits(t.localScale, cs.key.scale))
            return false;
    }
    if (top && top->transform().lossyScale() != cs.key.topScale) return false;
    if (!c.SameShape(cs.builtShape) || Moved(cs.poseChain, cs.posedAt)) return false;
    // Catches a collider whose settings ask for another place, or which still sits in the parts of
    // a former body.
    return cs.place == Desired(cs) &&
           (cs.place != ColliderState::Place::BodyPart || cs.partOf == cs.body);
}

// Works in three stages that depend on each other: build the shape if its description, scale or
// trigger setting changed, put the collider in the place that shape calls for, then give it a pose
// there.
void PhysicsWorld::Impl::SyncCollider(Collider& c) {
    using P = ColliderState::Place;
    ColliderState& cs = *c.state_;
    if (Unchanged(c, cs)) return;
    GameObject* go = c.gameObject();
    ColliderShape s = c.shape();
    ColliderState::Key key = OwnKey(cs, go);
    cs.key = key;
    // The clock is read before the pose is worked out, so a transform stamped later is seen as
    // moved at the next sync.
    cs.posedAt = Transform::clock();
    Pose pose;
    if (cs.body) {
        GameObject* top = cs.body->owner->gameObject();
        // The pose is relative to the body's object, with that object's scale passed in separately
        // because it has to end up in the shape.
        pose = PoseUnder(go, top, key.topScale);
    } else {
        pose = WorldPose(go);
    }
    bool trig = c.isTrigger;
    // The trigger setting counts as part of the build because the collision flags and groups are
    // chosen when the collider enters its place.
    if (!cs.built || !(s == cs.builtShape) || pose.scale != cs.builtScale ||
        trig != cs.builtTrigger) {
        bool ok = BuildShape(cs, s, pose.scale);
        if (!ok && !cs.warned) {
            Log::Warning("physics: " + go->Path() + ": " + c.typeName() + " has no usable shape");
            cs.warned = true;
        }
        cs.built = true;
        cs.builtShape = s;
        cs.builtScale = pose.scale;
        cs.builtTrigger = trig;
        // The old place still refers to the old shape. Leaving it now makes the step below enter
        // again with the new one, even if the kind of place is the same.
        if (cs.place != P::None) Place(cs, P::None);
    }
    P want = Desired(cs);
    if (cs.body && !trig && cs.staticOnly && cs.shape && !cs.warned) {
        Log::Warning("physics: " + go->Path() + ": " + c.typeName() +
                     " is static only and is left out of its Rigidbody");
        cs.warned = true;
    }
    if (want != cs.place || (want == P::BodyPart && cs.partOf != cs.body)) Place(cs, want);
    if (cs.place == P::None) {
        // Without this Unchanged would fail at every sync and the collider would go through the
        // full path each time.
        cs.posed = true;  // nothing in the world to place until its shape or place changes
        return;
    }

    // A trigger on a body gets only `rel` here; FollowBody turns it into a world transform from
    // the body's pose.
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
                // A part that merely moved is shifted inside the existing compound. That needs a
                // valid child index, so a part just added, a body using a single shape directly,
                // or one already due for a rebuild goes the other way.
                if (!first && b.compound && cs.child >= 0 && !b.shapeDirty) {
                    // Bullet puts a body's origin at its centre of mass. With `com` at (0, -0.5,
                    // 0), a part at the object's origin sits at y = 0.5 in the compound.
                    btTransform toBody(btQuaternion::getIdentity(), ToBt(-b.com));
                    b.compound->updateChildTransform(cs.child, toBody * cs.rel * cs.offset, true);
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
}

// The lists of own objects that follow a body and of own-object triggers, made again only after
// a collider changed its place or body.
void PhysicsWorld::Impl::ListOwnObjects() {
    if (!ownObjectsStale) return;
    followers.clear();
    ownTriggers.clear();
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state_;
        // Desired never gives a solid collider on a body its own object, so what ends up in
        // `followers` is triggers only.
        if (cs.place != ColliderState::Place::OwnObject) continue;
        if (cs.body) followers.push_back(&cs);
        if (cs.builtTrigger) ownTriggers.push_back(c);
    }
    ownObjectsStale = false;
}

// Triggers that follow a body go where their bodies now are.
void PhysicsWorld::Impl::MoveFollowers() {
    // The list must be current before the walk, as a collider may have changed place since it was
    // made. One without a pose has no usable `rel` yet and is passed over.
    ListOwnObjects();
    for (ColliderState* cs : followers)
        if (cs->posed) FollowBody(*cs);
}

// Places a trigger that follows a body where the body now is.
void PhysicsWorld::Impl::FollowBody(ColliderState& cs) {
    BodyState& b = *cs.body;
    btTransform toBody(btQuaternion::getIdentity(), ToBt(-b.com));
    // Read from right to left: shape to collider object, to the body's object, to the centre of
    // mass, to the world.
    cs.object->setWorldTransform(b.body->getWorldTransform() * toBody * cs.rel * cs.offset);
    world.updateSingleAabb(cs.object.get());
}

// Pushes all of the owner's settings into the Bullet body. The collision shape must be set
// beforehand, since the inertia is worked out from it.
void PhysicsWorld::Impl::ApplySettings(BodyState& b) {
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
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // current one, so making them equal leaves it at rest.
        body.setInterpolationWorldTransform(body.getWorldTransform());
        // Kinematic bodies are kept awake so that their contacts go on being processed.
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        ApplyMass(b);
        if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body turning dynamic
            // has to be forced or it could never fall asleep again.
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

void PhysicsWorld::Impl::ApplyMass(BodyState& b) {
    btRigidBody& body = *b.body;
    // Bullet takes a mass of 0 to mean an immovable body, so a dynamic one is held at 0.001 or
    // more.
    float m = std::max(b.owner->mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = body.getCollisionShape();
    if (shape == &b.empty) {
        // Two fifths of mass times radius squared, with radius 0.5: a mass of 10 gives 1. Without
        // some inertia a body that has no colliders could not be turned by torque.
        float i = 0.4f * m * 0.25f;  // a half-metre ball
        inertia.setValue(i, i, i);
    } else {
        shape->calculateLocalInertia(m, inertia);
    }
    body.setMassProps(m, inertia);
    body.updateInertiaTensor();
    // The owner's raw value is kept, not the clamped one. Otherwise a mass of 0 would look changed
    // at every sync.
    b.mass = b.owner->mass;
}

void PhysicsWorld::Impl::ApplyGravity(BodyState& b) {
    btRigidBody& body = *b.body;
    bool on = b.owner->useGravity && !b.owner->isKinematic;
    if (on) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        // Bullet hands the world's gravity to bodies as they are added unless this flag is set,
        // which would undo the zero below.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    b.gravity = b.owner->useGravity;
}

// Bullet's damping is the fraction of velocity lost in one second, applied as a power of the step
// time. Drag 1 becomes about 0.632, so a step of 0.02 s keeps about 0.98 of the velocity, whatever
// the step length adds up to the same decay.
void PhysicsWorld::Impl::ApplyDamping(BodyState& b) {
    auto fraction = [](float perSecond) {
        return std::clamp(1.0f - std::exp(-std::max(0.0f, perSecond)), 0.0f, 1.0f);
    };
    b.body->setDamping(fraction(b.owner->drag), fraction(b.owner->angularDrag));
    b.drag = b.owner->drag;
    b.angularDrag = b.owner->angularDrag;
}

void PhysicsWorld::Impl::ApplyConstraints(BodyState& b) {
    int c = b.owner->constraints;
    // A factor of 0 stops forces and impulses from changing the velocity on that world axis:
    // freezing only X gives (0, 1, 1).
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
void PhysicsWorld::Impl::RebuildBody(BodyState& b, bool repose) {
    Rigidbody& rb = *b.owner;
    // The body leaves the world before its shape, group and mask change, because the broadphase
    // entry and cached contacts belong to the old ones.
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    Vec3 com = rb.centerOfMass;
    btTransform toBody(btQuaternion::getIdentity(), ToBt(-com));
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &b.empty;
    for (size_t i = 0; i < b.parts.size(); ++i)
        b.parts[i]->child = static_cast<int>(i);
    // A lone part that sits exactly at the body's origin is used directly, which spares the
    // compound. This needs a zero centre of mass as well.
    if (b.parts.size() == 1 && IsIdentity(toBody * b.parts[0]->rel * b.parts[0]->offset)) {
        shape = b.parts[0]->shape.get();
    } else if (!b.parts.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderState* p : b.parts)
            compound->addChildShape(toBody * p->rel * p->offset, p->shape.get());
        shape = compound.get();
    }
    b.body->setCollisionShape(shape);
    // The old compound is freed only now that the body points at the new shape.
    b.compound = std::move(compound);
    // Moving the centre of mass moves Bullet's origin within the object, so the body is placed
    // again to keep the object where it is. On the first build SyncBody does the placing.
    if (repose && b.applied && com != b.com) {
        btTransform t = BodyFrame(WorldPose(rb.gameObject()), com);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
    }
    b.com = com;
    b.targetStale = true;
    // Sets `b.kinematic`, which the group and mask below are chosen by.
    ApplySettings(b);
    int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = b.kinematic ? kGroupDynamic : (kGroupDynamic | kGroupStatic | kGroupKinematic);
    world.addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    b.shapeDirty = false;
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    // These changes alter the shape's frame or the collision group, so they need the body taken
    // out and added again; the other settings are applied in place.
    if (!b.applied || rb.isKinematic != b.kinematic || rb.centerOfMass != b.com)
        b.shapeDirty = true;
    if (b.shapeDirty) {
        RebuildBody(b, true);
    } else {
        // A kinematic body has mass 0 in Bullet, so a new mass waits until it turns dynamic and is
        // rebuilt.
        if (rb.mass != b.mass && !b.kinematic) ApplyMass(b);
        if (rb.useGravity != b.gravity) ApplyGravity(b);
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) ApplyDamping(b);
        if (rb.constraints != b.constraints) ApplyConstraints(b);
    }
    GameObject* go = rb.gameObject();
    const Transform& t = go->transform();
    if (b.kinematic) {
        // Worked out again only when the object or an ancestor moved: otherwise it is where it
        // was, and so is any sweep set up for the step.
        if (b.synced && !b.targetStale && t.localPosition == b.targetFromPosition &&
            t.localRotation == b.targetFromRotation && !Moved(b.poseChain, b.targetAt)) {
            b.preVelocity = b.body->getLinearVelocity();
            return;
        }
        b.targetStale = false;
        b.targetAt = Transform::clock();
        b.targetFromPosition = t.localPosition;
        b.targetFromRotation = t.localRotation;
        btTransform target = BodyFrame(WorldPose(go), b.com);
        const btTransform& now = b.body->getWorldTransform();
        b.sweeping = false;
        if (!b.synced || !(target == now)) {
            btQuaternion turn = target.getRotation() * now.getRotation().inverse();
            // A first placement, a long move or a large turn is a teleport: the body appears there
            // with no sweep, so it does not fling what it touches.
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
                // For a body at x = 2 with its target at 2.1, the transform behind is at 1.9, so
                // Bullet sees a move of 0.1 for the step.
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
        // A sleeping body would otherwise hang where it was put, even in mid-air.
        b.body->activate(true);
        world.updateSingleAabb(b.body.get());
        b.synced = true;
        b.seenVersion = t.version();
        b.seenPosition = t.localPosition;
        b.seenRotation = t.localRotation;
    }
    // Kept for CollectContacts, which needs the velocity from before the step, since the collision
    // itself changes it.
    b.preVelocity = b.body->getLinearVelocity();
}

void PhysicsWorld::Impl::WriteBack() {
    for (Rigidbody* rb : bodies) {
        BodyState& b = *rb->state_;
        if (b.kinematic && b.sweeping && b.inWorld) {
            // The sweep ends exactly on the target, and equal transforms leave no velocity for the
            // next step unless the object moves again.
            b.body->setWorldTransform(b.target);
            b.body->setInterpolationWorldTransform(b.target);
            world.updateSingleAabb(b.body.get());
            b.sweeping = false;
            continue;
        }
        // A sleeping body has not moved, so its object is left alone and its transform gets no new
        // stamp.
        if (b.kinematic || !b.inWorld || !b.body->isActive()) continue;
        const btTransform& w = b.body->getWorldTransform();
        Quat rot = FromBt(w.getRotation());
        // Turns the centre of mass back into the object's origin: with `com` at (0, -0.5, 0), no
        // rotation and the body at y = 1, the object is at y = 1.5.
        Vec3 pos = FromBt(w.getOrigin()) - rot * b.com;
        Transform& t = rb->gameObject()->transform();
        t.SetPosition(pos);
        t.SetRotation(rot);
        // Recorded after the write so that the next SyncBody does not take it for a move by game
        // code and reset the body.
        b.seenVersion = t.version();
        b.seenPosition = t.localPosition;
        b.seenRotation = t.localRotation;
    }
}

void PhysicsWorld::Impl::Sync() {
    // Members that went to another scene, and re-parented ones, are looked for only when the
    // hierarchy has changed since the last sync.
    if (Engine::hierarchyVersion() != seenHierarchy) {
        Migrate();
        for (Collider* c : colliders)
            if (!topologyDirty && ChainHash(c->gameObject()) != c->state_->chain)
                topologyDirty = true;
        for (Rigidbody* rb : bodies)
            if (!topologyDirty && ChainHash(rb->gameObject()) != rb->state_->chain)
                topologyDirty = true;
        seenHierarchy = Engine::hierarchyVersion();
    }
    if (topologyDirty) RecomputeAttachments();
    // Colliders go before bodies because they mark the shapes that SyncBody then rebuilds, and
    // joints go last so that they meet bodies already in place.
    for (Collider* c : colliders)
        SyncCollider(*c);
    for (Rigidbody* rb : bodies)
        SyncBody(*rb);
    for (ConfigurableJoint* j : joints)
        SyncJoint(*j);
    // Replaced shapes are let go only here, after the bodies that may still have referred to them
    // have been rebuilt.
    retired.clear();
}

void PhysicsWorld::Impl::RefreshAabbs() {
    // The full refresh runs once, then not again until something marks the bounds stale.
    if (!aabbsStale) return;
    world.updateAabbs();
    aabbsStale = false;
}

}  // namespace th
