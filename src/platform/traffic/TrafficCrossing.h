#pragma once
// A pedestrian crossing across one or more lanes: a box (`size`, in the object's own axes,
// centred on it). It is occupied while any active walker listed stands inside the box; traffic
// stops short of an occupied crossing.
#include <vector>

#include "platform/engine/Registry.h"

namespace th {

class TrafficCrossing : public Component {
public:
    Vec3 size{8, 3, 4};
    std::vector<Handle<GameObject>> walkers;

    bool Occupied() const;
    // True when the world point lies inside the box widened by `margin` on every side.
    bool Contains(Vec3 world, float margin = 0) const;

    static void Reflect(Fields<TrafficCrossing>& f) {
        f.field("size", &TrafficCrossing::size).field("walkers", &TrafficCrossing::walkers);
    }
};

// A pedestrian who walks back and forth between two points at `speed` m/s, waiting `waitTime`
// seconds at each end. An Animator on the object gets the bool "isWalk" while it walks.
class TrafficWalker : public Component {
public:
    Vec3 pointA;
    Vec3 pointB;
    float speed = 1.4f;
    float waitTime = 4;
    bool towardsB = true;
    float wait = 0;  // seconds left to wait at an end

    void Start() override;
    void Update() override;

    static void Reflect(Fields<TrafficWalker>& f) {
        f.field("pointA", &TrafficWalker::pointA)
            .field("pointB", &TrafficWalker::pointB)
            .field("speed", &TrafficWalker::speed)
            .field("waitTime", &TrafficWalker::waitTime)
            .field("towardsB", &TrafficWalker::towardsB)
            .field("wait", &TrafficWalker::wait);
    }

private:
    void SetWalking(bool on);
    bool walking_ = false;
};

}  // namespace th
