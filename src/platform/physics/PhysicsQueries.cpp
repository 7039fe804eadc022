// Ray queries: boxes are tested exactly here, every other shape by Bullet.
#include "platform/physics/PhysicsWorldImpl.h"

namespace th {

using namespace physics_detail;

// Keeps the closest accepted hit from two sources, the exact box test and Bullet's own. Both go
// through Take, so they share m_closestHitFraction and either can beat the other.
struct PhysicsWorld::Impl::RayCb : btCollisionWorld::RayResultCallback {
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
        // The range test comes first, as shifting a 32-bit value by 32 or more, or by a negative
        // count, is undefined.
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }
    void Take(const btCollisionObject* o, Collider* c, btScalar fraction, const btVector3& n) {
        m_closestHitFraction = fraction;
        m_collisionObject = o;
        collider = c;
        normal = n;
    }
    // Bullet asks this before testing an object. Boxes are settled right here, and false then
    // keeps Bullet from testing them again.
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
            // const_cast is needed because Bullet declares this filter const while a box hit has
            // to be recorded.
            if (Accept(c, mask, triggers) && RayBox(from, to, *o, f, n) && f < m_closestHitFraction)
                const_cast<RayCb*>(this)->Take(o, c, f, n);
            return false;
        }
        return true;  // a body's parts are checked one by one
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        ObjectTag* tag = ObjectTag::Of(r.m_collisionObject);
        // For a compound this is the child index; a simple shape has no shape info, and -1 lets
        // ColliderAt fall back to a lone part.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = tag ? tag->ColliderAt(index) : nullptr;
        // Returning the fraction so far leaves the ray's reach unchanged, so a rejected part does
        // not hide what lies behind it.
        if (!Accept(c, mask, triggers) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        Take(r.m_collisionObject, c, r.m_hitFraction,
             normalInWorld
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
        return r.m_hitFraction;
    }
};

// Casts a segment and converts the closest fraction to world units. On a miss `hit` is left
// untouched.
bool PhysicsWorld::Impl::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask,
                                 RaycastHit* hit, bool triggers) {
    Vec3 d = direction.Normalized();
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (d.Length() == 0 || !(maxDistance > 0)) return false;
    // The cap keeps the end point finite when the caller passes infinity.
    float len = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    RayCb cb(from, to, mask, triggers);
    world.rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    if (hit) {
        // Fractions run along the capped segment: 0.25 of a length of 40 is a distance of 10.
        hit->point = FromBt(from.lerp(to, cb.m_closestHitFraction));
        // A zero normal is passed on as it is, since normalising it would divide by zero.
        hit->normal = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
        hit->distance = cb.m_closestHitFraction * len;
        hit->collider = cb.collider;
        hit->rigidbody = cb.collider->attachedRigidbody();
    }
    return true;
}

}  // namespace th
