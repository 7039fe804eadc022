#pragma once
// Conversions between the engine's math types and Bullet's. Internal to the physics and vehicle
// libraries: game code never sees Bullet.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Math.h"

namespace th {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w).normalized();
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace th
