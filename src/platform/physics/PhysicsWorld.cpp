/*
 * Ties the bodies, colliders and joints of one scene to a Bullet world. Joining only records a
 * member and marks state as dirty, and a later Sync brings Bullet up to date; leaving takes effect
 * at once, because Bullet holds raw pointers into what is going away. A fixed step runs Sync,
 * hooks, simulation, write-back and contact and trigger collection, and only then the callbacks,
 * which may change or even destroy the world. Members whose object changed scene are handed to the
 * other scene's world, by Migrate or by the destructor.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace th {

using namespace physics_detail;

// ---- registration ----

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    // The state outlives a stay in a world, so a body that rejoins reuses its Bullet body.
    // Velocities come back from the component, where RemoveBody stored them.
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

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    // Constraints that refer to this body have to go before the body does. The joints themselves
    // stay registered; only RemoveJoint takes them off the list.
    for (ConfigurableJoint* j : joints)
        if (j->state_->inWorld && (j->state_->own == &rb || j->state_->other == &rb)) DropJoint(*j);
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    // Bullet does not own shapes, so the body is pointed at the empty one before the compound it
    // was using is freed.
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    for (ColliderState* p : b.parts) {
        p->place = ColliderState::Place::None;
        p->partOf = nullptr;
        p->child = -1;
    }
    b.parts.clear();
    // Colliders attached to this body stay registered without an owner; topologyDirty, set below,
    // marks that the grouping has to be worked out again.
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state_;
        if (cs.body == &b) {
            cs.body = nullptr;
            cs.posed = false;
        }
    }
    ownObjectsStale = true;
    std::erase(bodies, &rb);
    b.serial = 0;
    rb.world_ = nullptr;
    topologyDirty = true;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (!c.state_) c.state_ = std::make_unique<ColliderState>(&c);
    ColliderState& cs = *c.state_;
    // Each registration takes a new serial, so a pair recorded under an earlier one cannot be
    // mistaken for this stay in the world.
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

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderState& cs = *c.state_;
    // Read first, because the placement is reset on the next line and the compound that held the
    // shape must still be found for the rebuild.
    BodyState* was = cs.place == ColliderState::Place::BodyPart ? cs.partOf : nullptr;
    Place(cs, ColliderState::Place::None);
    // The body must let go of the shape before the shape goes.
    if (was) RebuildBody(*was, false);
    // Needs the serial that is still set here; zeroing it first would leave the old pairs behind.
    Forget(cs.serial);
    cs.serial = 0;
    cs.body = nullptr;
    cs.built = false;
    Retire(cs);
    std::erase(colliders, &c);
    ownObjectsStale = true;
    c.world_ = nullptr;
}

void PhysicsWorld::Impl::AddJoint(ConfigurableJoint& j) {
    if (!j.state_) j.state_ = std::make_unique<JointState>();
    j.world_ = &self;
    joints.push_back(&j);
}

void PhysicsWorld::Impl::RemoveJoint(ConfigurableJoint& j) {
    DropJoint(j);
    std::erase(joints, &j);
    j.world_ = nullptr;
}

// Drops every pair and pending callback involving that collider: it hears no more.
void PhysicsWorld::Impl::Forget(int serial) {
    std::erase_if(triggerPairs,
                  [&](const TriggerPair& p) { return p.aSerial == serial || p.bSerial == serial; });
    // A contact key packs two serials, one in the upper 32 bits and one in the lower. Key
    // 0x0000000300000007 joins serials 3 and 7, and is dropped when either is forgotten.
    std::erase_if(contactKeys, [&](std::uint64_t k) {
        return static_cast<int>(k >> 32) == serial || static_cast<int>(k & 0xffffffffu) == serial;
    });
}

// Sets the shape aside instead of freeing it. Mesh and height data move along with it, since
// Bullet's mesh and height field shapes refer to such data without copying it.
void PhysicsWorld::Impl::Retire(ColliderState& cs) {
    if (!cs.shape) return;
    RetiredShape r;
    r.shape = std::move(cs.shape);
    r.mesh = std::move(cs.mesh);
    r.heights = std::move(cs.heights);
    cs.heights.clear();
    retired.push_back(std::move(r));
}

// ---- migration between scenes ----

// Members whose object has moved to another scene join that scene's world.
void PhysicsWorld::Impl::Migrate() {
    // An object with no scene also differs from this one and counts as moved: it is removed below
    // and joins no world.
    Scene* mine = &self.scene();
    auto moved = [mine](const auto& list) {
        return std::any_of(list.begin(), list.end(),
                           [mine](const Component* c) { return c->gameObject()->scene() != mine; });
    };
    if (!moved(bodies) && !moved(colliders) && !moved(joints)) return;
    // The movers are gathered first because Remove erases from the very lists being walked.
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

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<Impl>(*this)), alive_(std::make_shared<bool>(true)) {}

PhysicsWorld::~PhysicsWorld() {
    *alive_ = false;
    // Hooks are destroyed while the bodies and the Bullet world they may refer to still exist.
    hooks_.clear();
    Impl& w = *impl_;
    // Members still here belong to objects that moved to another scene (or are being torn
    // down): they leave this world and, when they can, join the world of their scene.
    auto joints = w.joints;
    // Working on copies keeps the loops valid while the Remove calls erase from the originals, and
    // keeps the members at hand for rejoining afterwards.
    auto colliders = w.colliders;
    auto bodies = w.bodies;
    for (ConfigurableJoint* j : joints)
        w.RemoveJoint(*j);
    for (Collider* c : colliders)
        w.RemoveCollider(*c);
    for (Rigidbody* rb : bodies)
        w.RemoveBody(*rb);
    // Retired shapes can be freed now that every collider and body has left.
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
    // Bullet's own setGravity passes over sleeping bodies, so gravity is applied again to each
    // registered body.
    for (Rigidbody* rb : impl_->bodies)
        impl_->ApplyGravity(*rb->state_);
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    // This copy outlives the world if a callback destroys it, so Dispatch can still read the flag
    // that the destructor sets to false.
    auto alive = alive_;
    w.Sync();
    // A hook must not create another hook type from here: growing hooks_ would invalidate this
    // loop.
    for (auto& [t, h] : hooks_)
        h->BeforeStep(dt);
    // Zero sub-steps makes Bullet advance once by exactly dt, with no accumulated remainder and no
    // interpolation.
    w.world.stepSimulation(dt, 0);
    ++steps_;
    w.WriteBack();
    w.MoveFollowers();
    w.aabbsStale = true;
    for (auto& [t, h] : hooks_)
        h->AfterStep(dt);
    w.CollectContacts();
    // Without triggers, the cost of refreshing the bounds is skipped; they stay marked stale until
    // a later query or step needs them.
    if (w.AnyTrigger()) {
        w.RefreshAabbs();
        w.TestTriggers();
    }
    // Must stay last: a callback may destroy this world, so no member may be touched afterwards.
    w.Dispatch(alive);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    impl_->Sync();
    impl_->RefreshAabbs();
    return impl_->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

bool PhysicsWorld::RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance,
                                    unsigned layerMask, RaycastHit* hit) {
    // Skips both Sync and the bounds refresh, so the ray meets the bounds as they were last
    // refreshed.
    return impl_->Raycast(origin, direction, maxDistance, layerMask, hit, false);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.world_ == this) return;
    // A body belongs to one world at a time. Moving it from one world to another raises
    // bodyChanges by one in each; adding it again to the same world changes nothing.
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
    // Does nothing for a collider that is in another world or in none, so removing twice is
    // harmless.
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
    // Being registered is not enough: AddBody does not put the body into Bullet, so this gives
    // null until that has happened.
    return rb.world_ && rb.state_ && rb.state_->inWorld ? rb.state_->body.get() : nullptr;
}

Vec3 BulletAccess::CenterOfMass(const Rigidbody& rb) {
    // Once settings are applied, this is the centre Bullet is using, which can differ from a value
    // game code has just set on the component.
    return rb.state_ && rb.state_->applied ? rb.state_->com : rb.centerOfMass;
}

Collider* BulletAccess::ColliderOf(const btCollisionObject* o, int shapeIndex) {
    // Objects that carry no tag give null here, and false in IsTrigger.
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
