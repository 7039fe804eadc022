// Contacts and triggers: collision begins read from Bullet's manifolds, trigger overlaps tested
// exactly where the shapes stand after the step, and the callbacks dispatched afterwards.
#include "platform/physics/PhysicsWorldImpl.h"

namespace th {

using namespace physics_detail;

// The collision object carries this collider (its own, or its body's).
bool PhysicsWorld::Impl::OwnsObject(const Collider& c, const btCollisionObject* o) {
    // Comparing tag addresses covers both cases: a collider with its own object, and one that is a
    // part of a body's compound.
    ObjectTag* t = ObjectTag::Of(o);
    return t && (t == &c.state_->tag || (c.state_->partOf && t == &c.state_->partOf->tag));
}

// Groups this step's manifold points by collider pair, then queues a CollisionEnter for both sides
// of each pair that was absent from contactKeys. Nothing is called from here; Dispatch delivers
// the queue later. The end of a contact queues nothing.
void PhysicsWorld::Impl::CollectContacts() {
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
        // Bullet keeps a manifold while the bounding boxes overlap, so one without points is not a
        // contact.
        if (pts == 0) continue;
        ObjectTag* t0 = ObjectTag::Of(m->getBody0());
        ObjectTag* t1 = ObjectTag::Of(m->getBody1());
        if (!t0 || !t1 || t0->isTrigger() || t1->isTrigger()) continue;
        // The search below starts at this manifold's first group, so a group never mixes points of
        // two manifolds and its point indices stay valid for its own m. A body with two parts on
        // the ground yields two groups from one manifold.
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
    // Sorting puts groups of the same pair side by side for the loops below, and makes contactKeys
    // come out sorted for the binary search. Being stable, it keeps manifold order within a pair.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.key < b.key; });
    std::vector<std::uint64_t> now;
    now.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (!now.empty() && now.back() == g.key) continue;  // the same pair in another manifold
        now.push_back(g.key);
        // Touching since an earlier step, so already reported.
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
            // The solver has already changed the velocities by now, so the stored ones from before
            // the step are used. A static side counts as zero: moving at 5 along X into a wall
            // gives this side -5 and the wall's side +5.
            btVector3 vo = e.collision.rigidbody ? e.collision.rigidbody->state_->preVelocity
                                                 : btVector3(0, 0, 0);
            btVector3 vm = mine ? mine->state_->preVelocity : btVector3(0, 0, 0);
            e.collision.relativeVelocity = FromBt(vo - vm);
            // Walks the whole run of groups with this key, so the report holds the points of every
            // manifold the pair has.
            for (size_t gi = i; gi < groups.size() && groups[gi].key == g.key; ++gi) {
                const Group& gg = groups[gi];
                // Bullet's normal is on body 1, pointing at body 0.
                bool body0 = OwnsObject(*me, gg.m->getBody0());
                for (int k : gg.points) {
                    const btManifoldPoint& p = gg.m->getContactPoint(k);
                    ContactPoint cp;
                    // Position A lies on body 0 and B on body 1. When this side is body 0, the
                    // other surface is B's and the normal already points here; otherwise the point
                    // comes from A and the normal is flipped.
                    cp.point = FromBt(body0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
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
    // A pair that parted is missing from the new list, so touching again counts as a new
    // beginning.
    contactKeys = std::move(now);
}

// Collects which child shapes of `other` really touch the trigger in an exact pair test.
struct PhysicsWorld::Impl::PairTest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other = nullptr;
    std::vector<int> indices;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may also report points that are close but still apart; only touching or
        // overlapping ones count.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the two objects in either order, so the index is taken from the side
        // that is `other`.
        int idx =
            w0->getCollisionObject() == other ? i0 : (w1->getCollisionObject() == other ? i1 : -1);
        if (std::find(indices.begin(), indices.end(), idx) == indices.end()) indices.push_back(idx);
        return 0;
    }
};

// Collects the candidates of a bounding box query, so the exact tests run after the broadphase
// walk has finished.
struct PhysicsWorld::Impl::Gather : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*> found;
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// Builds the sorted list of pairs overlapping now and compares it with triggerPairs from the
// previous call. The difference decides between exit, enter and stay, and each event is queued
// once for either side.
void PhysicsWorld::Impl::TestTriggers() {
    std::vector<TriggerPair> now;
    Gather gather;
    for (Collider* c : colliders) {
        ColliderState& cs = *c->state_;
        if (cs.place != ColliderState::Place::OwnObject || !cs.builtTrigger || !cs.objectInWorld)
            continue;
        btVector3 mn, mx;
        // The box is computed from the current transform, as the shape stands after the step.
        cs.object->getCollisionShape()->getAabb(cs.object->getWorldTransform(), mn, mx);
        gather.found.clear();
        broadphase.aabbTest(mn, mx, gather);
        for (btCollisionObject* o : gather.found) {
            // The query also finds the trigger itself.
            if (o == cs.object.get()) continue;
            ObjectTag* tag = ObjectTag::Of(o);
            if (!tag) continue;
            // A body's object names its body directly; a single collider's object may still follow
            // one, as a trigger on a moving object does.
            BodyState* ob = tag->body ? tag->body : (tag->collider ? tag->collider->body : nullptr);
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
                // The lower serial goes first as `a` whichever side found the pair, so the order
                // of reports does not depend on who did the test.
                if (cs.serial < os)
                    now.push_back({PairKey(cs.serial, os), c, cs.serial, oc, os});
                else
                    now.push_back({PairKey(cs.serial, os), oc, os, c, cs.serial});
            }
        }
    }
    std::sort(now.begin(), now.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    // A triangle mesh can give several indices that ColliderAt maps to the same collider, so a
    // pair may be listed more than once. unique removes only neighbours and relies on the sort
    // above.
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
    // Merges two sorted lists. With old keys 2, 5 and new keys 5, 9, pair 2 exits, 5 stays and 9
    // enters. Both lists must be sorted and free of duplicates, or a pair would be reported
    // wrongly.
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
    // All exits come before all enters, so an object passing from one trigger to another in a
    // single step hears that it left before it hears that it arrived.
    for (auto* list : {&exits, &enters, &stays})
        for (auto& e : *list)
            pending.push_back(std::move(e));
}

// Queued events hold plain pointers with the serial seen at the time. A collider that has left
// this world, or now carries another serial, no longer matches its event.
bool PhysicsWorld::Impl::Live(Collider* c, int serial) const {
    return c->world_ == &self && c->state_ && c->state_->serial == serial;
}

// Runs the collected callbacks. Returns false when the world went away during one.
bool PhysicsWorld::Impl::Dispatch(const std::shared_ptr<bool>& alive) {
    // The queue is moved to a local, so callbacks that add to pending cannot disturb the loop, and
    // the list itself outlives the world if a callback destroys it.
    auto list = std::move(pending);
    pending.clear();
    for (Pending& e : list) {
        // A callback may have thrown the scene away, this world with it: nothing here may
        // be touched then.
        if (!*alive) return false;
        // An earlier callback may have removed either collider; the event is then dropped, exits
        // included.
        if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) continue;
        GameObject* objs[2] = {e.self->gameObject(), nullptr};
        // A collider on a child object reports to that child first and then to the object holding
        // the Rigidbody. When both are the same object it is told once.
        if (Rigidbody* rb = e.self->attachedRigidbody(); rb && rb->gameObject() != objs[0])
            objs[1] = rb->gameObject();
        for (GameObject* go : objs) {
            if (!go) continue;
            if (!*alive) return false;
            // The first object's callbacks may have removed a collider, so this is checked again
            // before the second object is touched.
            if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) break;
            auto comps = go->components();
            for (auto& c : comps) {
                if (!*alive) return false;
                if (!Live(e.self, e.selfSerial) || !Live(e.other, e.otherSerial)) break;
                // Asked right before the call, so a component switched off by an earlier callback
                // is passed over.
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
    // The last callback may have ended the world too, and the loop has no later check for that.
    return *alive;
}

}  // namespace th
