/*
 * Casts one ray through the Bullet world and reports the nearest surface a wheel may stand on.
 * castRay hands a GroundRay to rayTest, which asks needsCollision about an object before testing
 * its shape; boxes are measured right there, and other shapes come back through addSingleResult.
 * Both routes lower the same m_closestHitFraction, so the nearer hit wins whatever order the
 * objects come in.
 */
#include "platform/vehicle/WheelRaycaster.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RayBox.h"

namespace th {

namespace {

// The index is a triangle number, or -1 when there is none. An object without a Collider is not
// ignored.
bool Ignored(const btCollisionObject* o, int index) {
    Collider* c = BulletAccess::ColliderOf(o, index);
    return c && c->gameObject()->layer == Layers::IgnoreRaycast;
}

struct GroundRay : btCollisionWorld::ClosestRayResultCallback {
    GroundRay(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || !o->hasContactResponse() || BulletAccess::IsTrigger(o)) return false;
        if (IsBoxObject(o)) {
            // Boxes are tested exactly here and skipped by Bullet.
            btScalar f;
            btVector3 n;
            if (!Ignored(o, -1) && RayBox(m_rayFromWorld, m_rayToWorld, *o, f, n) &&
                f < m_closestHitFraction) {
                // Bullet declares needsCollision const, so storing the hit needs the cast;
                // castRay's ray is a non-const local, which makes the write legal.
                auto* me = const_cast<GroundRay*>(this);
                me->m_closestHitFraction = f;
                me->m_collisionObject = o;
                me->m_hitNormalWorld = n;
                me->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
            }
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Returning the old fraction drops this hit and lets the ray go on to what lies behind.
        if (Ignored(r.m_collisionObject, index) || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const btCollisionObject* self_;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    GroundRay ray(from, to, chassis_);
    world_->rayTest(from, to, ray);
    hit = nullptr;
    fraction = 1;
    if (!ray.hasHit()) return nullptr;
    hit = ray.m_collisionObject;
    fraction = ray.m_closestHitFraction;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace th
