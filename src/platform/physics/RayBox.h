#pragma once
// An exact ray test against a box-shaped collision object. Bullet's ray cast against convex
// shapes is iterative and loses centimetres on large boxes (a wide floor), so boxes are tested
// here instead. Internal to the physics and vehicle libraries.
#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace th {

inline bool IsBoxObject(const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

// The entry point of the segment from -> to into the box, as a fraction of the segment, and
// the world normal of the face entered. A segment starting inside the box hits nothing.
inline bool RayBox(const btVector3& from, const btVector3& to, const btCollisionObject& o,
                   btScalar& fraction, btVector3& normal) {
    const auto* box = static_cast<const btBoxShape*>(o.getCollisionShape());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btTransform& t = o.getWorldTransform();
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    btScalar lo = 0, hi = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        btScalar t1 = (-h[i] - a[i]) / d[i];
        btScalar t2 = (h[i] - a[i]) / d[i];
        btScalar enter = -1;  // through the -h face when moving towards +
        if (t1 > t2) {
            std::swap(t1, t2);
            enter = 1;
        }
        if (t1 > lo) {
            lo = t1;
            axis = i;
            side = enter;
        }
        if (t2 < hi) hi = t2;
        if (lo > hi) return false;
    }
    if (axis < 0) return false;
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = lo;
    normal = t.getBasis() * n;
    return true;
}

}  // namespace th
