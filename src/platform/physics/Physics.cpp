/*
 * Forwards each static query to the physics world of the engine's active scene, so the class holds
 * no state of its own. The raycasts look the world up with Find and report a miss when there is no
 * engine or no world; the gravity calls use the reference For returns directly.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace th {

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                      RaycastHit* hit, bool hitTriggers) {
    if (!Engine::Exists()) return false;
    PhysicsWorld* w = PhysicsWorld::Find(Engine::Get().activeScene());
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

bool Physics::RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                               RaycastHit* hit) {
    if (!Engine::Exists()) return false;
    PhysicsWorld* w = PhysicsWorld::Find(Engine::Get().activeScene());
    return w && w->RaycastAsStepped(origin, direction, maxDistance, layerMask, hit);
}

Vec3 Physics::gravity() {
    return PhysicsWorld::For(Engine::Get().activeScene()).gravity();
}

void Physics::SetGravity(Vec3 g) {
    PhysicsWorld::For(Engine::Get().activeScene()).SetGravity(g);
}

}  // namespace th
