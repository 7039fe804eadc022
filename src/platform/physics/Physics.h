#pragma once
// Queries against the active scene's physics world.
#include "platform/engine/Layers.h"
#include "platform/physics/RaycastHit.h"

namespace th {

class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr unsigned kDefaultRaycastLayers = ~Layers::Mask(Layers::IgnoreRaycast);

    // Closest hit along the ray (direction need not be normalised) within maxDistance on the
    // layers of layerMask. Triggers are skipped unless hitTriggers. `hit` may be null.
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                        unsigned layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                        bool hitTriggers = false);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                        unsigned layerMask = kDefaultRaycastLayers) {
        return Raycast(origin, direction, maxDistance, layerMask, hit);
    }
    // The same ray (triggers skipped) against the world as the last step and query left it: it
    // takes in nothing that moved since and changes nothing, so casting it or not never changes
    // what is played. For work that only serves the view, such as a camera keeping out of
    // walls; what moved since is seen where it was.
    static bool RaycastAsStepped(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                                 RaycastHit* hit);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
};

}  // namespace th
