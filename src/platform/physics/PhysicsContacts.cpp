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

void PhysicsWorld::Impl::CollectContacts() {
    // Every touching point of two solid colliders, then sorted by collider pair: a pair's
    // points in the order of their manifolds and of the points within each.
    touches.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int pts = m->getNumContacts();
        if (pts == 0) continue;
        ObjectTag* t0 = ObjectTag::Of(m->getBody0());
        ObjectTag* t1 = ObjectTag::Of(m->getBody1());
        if (!t0 || !t1 || t0->isTrigger() || t1->isTrigger()) continue;
        for (int k = 0; k < pts; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* c0 = t0->ColliderAt(p.m_index0);
            Collider* c1 = t1->ColliderAt(p.m_index1);
            if (!c0 || !c1) continue;
            touches.push_back({PairKey(c0->state_->serial, c1->state_->serial), c0, c1, m, i, k});
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.manifoldIndex != b.manifoldIndex) return a.manifoldIndex < b.manifoldIndex;
        return a.point < b.point;
    });
    keysNow.clear();
    for (size_t i = 0; i < touches.size();) {
        const Touch& first = touches[i];
        size_t end = i + 1;
        while (end < touches.size() && touches[end].key == first.key)
            ++end;
        keysNow.push_back(first.key);
        if (!std::binary_search(contactKeys.begin(), contactKeys.end(), first.key)) {
            // Begun this step: one report to each side, the first point's body 0 side first.
            for (int side = 0; side < 2; ++side) {
                Collider* me = side == 0 ? first.c0 : first.c1;
                Collider* other = side == 0 ? first.c1 : first.c0;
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
                e.collision.contacts.reserve(end - i);
                for (size_t k = i; k < end; ++k) {
                    const Touch& t = touches[k];
                    // Bullet's normal is on body 1, pointing at body 0.
                    bool body0 = OwnsObject(*me, t.manifold->getBody0());
                    const btManifoldPoint& p = t.manifold->getContactPoint(t.point);
                    ContactPoint cp;
                    cp.point = FromBt(body0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA());
                    cp.normal = FromBt(body0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
                    cp.separation = p.getDistance();
                    cp.thisCollider = me;
                    cp.otherCollider = other;
                    e.collision.contacts.push_back(cp);
                }
                pending.push_back(std::move(e));
            }
        }
        i = end;
    }
    contactKeys.swap(keysNow);
}

namespace {

// The shape indices of `other` that touch the trigger (at a distance of zero or less).
struct PairTest : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other;
    std::vector<int>& indices;
    PairTest(const btCollisionObject* o, std::vector<int>& out) : other(o), indices(out) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        if (cp.getDistance() > 0) return 0;
        int idx =
            w0->getCollisionObject() == other ? i0 : (w1->getCollisionObject() == other ? i1 : -1);
        if (std::find(indices.begin(), indices.end(), idx) == indices.end()) indices.push_back(idx);
        return 0;
    }
};

struct Gather : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>& found;
    explicit Gather(std::vector<btCollisionObject*>& out) : found(out) {}
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

bool Overlap(const btVector3& mn, const btVector3& mx, const btCollisionObject* o) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return p && mn.x() <= p->m_aabbMax.x() && mx.x() >= p->m_aabbMin.x() &&
           mn.y() <= p->m_aabbMax.y() && mx.y() >= p->m_aabbMin.y() && mn.z() <= p->m_aabbMax.z() &&
           mx.z() >= p->m_aabbMin.z();
}

}  // namespace

// The exact test of one trigger against one collision object that may touch it.
void PhysicsWorld::Impl::TestTrigger(Collider& c, btCollisionObject* o) {
    ColliderState& cs = *c.state_;
    if (o == cs.object.get()) return;
    ObjectTag* tag = ObjectTag::Of(o);
    if (!tag) return;
    BodyState* ob = tag->body ? tag->body : (tag->collider ? tag->collider->body : nullptr);
    if (ob && ob == cs.body) return;  // parts of the same body
    if (!ob && !cs.body) return;      // two static things never report
    // Two triggers find each other twice; test the pair once.
    if (tag->isTrigger() && tag->collider->serial < cs.serial) return;
    hitIndices.clear();
    PairTest test(o, hitIndices);
    world.contactPairTest(cs.object.get(), o, test);
    for (int idx : hitIndices) {
        Collider* oc = tag->ColliderAt(idx);
        if (!oc) continue;
        int os = oc->state_->serial;
        if (cs.serial < os)
            pairsNow.push_back({PairKey(cs.serial, os), &c, cs.serial, oc, os});
        else
            pairsNow.push_back({PairKey(cs.serial, os), oc, os, &c, cs.serial});
    }
}

void PhysicsWorld::Impl::TestTriggers() {
    pairsNow.clear();
    // A trigger that stands still can only meet bodies and the triggers that follow them: those
    // are tested against it directly. One that follows a body asks the broadphase.
    ListOwnObjects();
    movers.clear();
    for (Rigidbody* rb : bodies)
        if (rb->state_->inWorld) movers.push_back(rb->state_->body.get());
    for (ColliderState* cs : followers)
        if (cs->objectInWorld) movers.push_back(cs->object.get());
    for (Collider* c : ownTriggers) {
        ColliderState& cs = *c->state_;
        if (!cs.objectInWorld) continue;
        btVector3 mn, mx;
        cs.object->getCollisionShape()->getAabb(cs.object->getWorldTransform(), mn, mx);
        if (!cs.body) {
            for (btCollisionObject* o : movers)
                if (Overlap(mn, mx, o)) TestTrigger(*c, o);
            continue;
        }
        found.clear();
        Gather gather(found);
        broadphase.aabbTest(mn, mx, gather);
        for (btCollisionObject* o : found)
            TestTrigger(*c, o);
    }
    std::sort(pairsNow.begin(), pairsNow.end(),
              [](const TriggerPair& a, const TriggerPair& b) { return a.key < b.key; });
    pairsNow.erase(
        std::unique(pairsNow.begin(), pairsNow.end(),
                    [](const TriggerPair& a, const TriggerPair& b) { return a.key == b.key; }),
        pairsNow.end());
    exits.clear();
    enters.clear();
    stays.clear();
    auto both = [](std::vector<Pending>& out, Pending::Kind k, const TriggerPair& p) {
        out.push_back({k, p.a, p.aSerial, p.b, p.bSerial, {}});
        out.push_back({k, p.b, p.bSerial, p.a, p.aSerial, {}});
    };
    size_t i = 0, k = 0;
    while (i < triggerPairs.size() || k < pairsNow.size()) {
        if (k == pairsNow.size() ||
            (i < triggerPairs.size() && triggerPairs[i].key < pairsNow[k].key)) {
            both(exits, Pending::TriggerExit, triggerPairs[i++]);
        } else if (i == triggerPairs.size() || pairsNow[k].key < triggerPairs[i].key) {
            both(enters, Pending::TriggerEnter, pairsNow[k++]);
        } else {
            both(stays, Pending::TriggerStay, pairsNow[k]);
            ++i, ++k;
        }
    }
    triggerPairs.swap(pairsNow);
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
    if (pending.empty()) return *alive;
    // Taken out of the world, which a callback may throw away; handed back (with its room)
    // when it is still there.
    std::vector<Pending> list;
    list.swap(pending);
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
            // By index over the components there at the start: added ones wait for the next
            // contact, and none leaves the list before the end of the frame.
            const size_t count = go->components().size();
            for (size_t ci = 0; ci < count && ci < go->components().size(); ++ci) {
                if (!*alive) return false;
                Component* c = go->components()[ci].get();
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
    if (!*alive) return false;
    list.clear();
    if (pending.empty()) pending.swap(list);
    return true;
}

}  // namespace th
