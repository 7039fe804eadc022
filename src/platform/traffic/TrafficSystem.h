#pragma once
// Road traffic on a lane graph authored with the map. A lane is a polyline in driving order; at
// its end a car takes one of the lanes listed in `next` (chosen at random when it enters the
// lane); a lane with no next lane ends the car's trip. Junction turns are lanes of their own.
//
// Cars are made from `carTemplates` around the focus (the player's car when one is driven, else
// the main camera): one at a time, every `spawnInterval` seconds while fewer than `maxCars` run,
// on a spawnable lane between `minSpawnDistance` and `spawnRadius` away and clear of other cars.
// Cars farther than `despawnRadius` are retired. Each car is moved along its lanes every physics
// step (the template's rigid body should be kinematic, so the player's car can hit it); it keeps
// `gap` metres behind the car ahead in its path, stops at the end of a lane whose signal is not
// green (going on only when it is too close to stop braking hard), short of an occupied crossing,
// and for any driven car (CarController) in its path.
//
//   {"type": "TrafficSystem", "maxCars": 16, "carTemplates": [{"template": "Sedan"}],
//    "signals": [{"ref": "Map/Signal 0"}], "crossings": [{"ref": "Map/Zebra 0"}],
//    "lanes": [{"points": [[0,0,0], [0,0,200]], "next": [1], "speed": 40, "signal": 0}, ...]}
#include <random>
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/engine/Template.h"

namespace th {

class TrafficSignal;
class TrafficCrossing;

struct TrafficLane {
    std::vector<Vec3> points;
    std::vector<int> next;
    float speed = 40;   // km/h
    int signal = -1;    // index in `signals`: stop at this lane's end unless it is green
    bool spawn = true;  // cars may be placed on it (junction turns: false)
    static void Reflect(Fields<TrafficLane>& f) {
        f.field("points", &TrafficLane::points)
            .field("next", &TrafficLane::next)
            .field("speed", &TrafficLane::speed)
            .field("signal", &TrafficLane::signal)
            .field("spawn", &TrafficLane::spawn);
    }
};

// Put on every car the system makes; the system moves it.
class TrafficCar : public Component {
public:
    int lane = -1;
    int nextLane = -1;
    float along = 0;     // metres along the lane
    float speed = 0;     // m/s
    int stopReason = 0;  // 0 none, 1 signal, 2 crossing, 3 car ahead, 4 driven car

    static void Reflect(Fields<TrafficCar>& f) {
        f.field("lane", &TrafficCar::lane)
            .field("nextLane", &TrafficCar::nextLane)
            .field("along", &TrafficCar::along)
            .field("speed", &TrafficCar::speed)
            .field("stopReason", &TrafficCar::stopReason);
    }
};

class TrafficSystem : public Component {
public:
    static Handle<TrafficSystem> instance;

    std::vector<TrafficLane> lanes;
    std::vector<Handle<TrafficSignal>> signals;
    std::vector<Handle<TrafficCrossing>> crossings;
    std::vector<Template> carTemplates;
    Handle<GameObject> focus;  // when set and active, spawning centres on it
    int maxCars = 16;
    float spawnRadius = 180;
    float despawnRadius = 240;
    float minSpawnDistance = 70;
    float spawnInterval = 0.25f;
    float gap = 8;              // metres, centre to centre, kept to the car ahead
    float acceleration = 2.5f;  // m/s²
    float braking = 5;          // m/s², comfortable; up to twice that when it must
    float lookahead = 45;       // metres of path each car watches
    float pathWidth = 1.8f;     // half-width of the path a car watches for other cars

    // State, readable by the console.
    int carCount = 0;
    int spawnedTotal = 0;
    int retiredTotal = 0;

    // Removes every car within `radius` of `position`.
    void RemoveCloseAICars(Vec3 position, float radius);
    // The cars running now.
    const std::vector<Handle<TrafficCar>>& cars() const { return cars_; }
    // Makes a car on `lane` at `along` metres now, ignoring the spawn rules (tests, set pieces).
    TrafficCar* SpawnAt(int lane, float along, int templateIndex = 0);
    // Where the spawner centres now.
    Vec3 FocusPosition() const;
    float LaneLength(int lane) const;
    Vec3 PointOnLane(int lane, float along, Vec3* tangent = nullptr) const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    static void Reflect(Fields<TrafficSystem>& f);

private:
    struct LaneCache {
        std::vector<float> cum;  // distance at each point
        Vec3 lo, hi;             // bounding box
    };
    struct Blocker {
        Vec3 pos;
        Vec3 fwd;
        bool driven;  // a driven car (not another traffic car)
        TrafficCar* car;
    };
    void Prepare();
    void TrySpawn();
    void Retire(size_t index);
    int PickNext(int lane);
    void Drive(TrafficCar& car, float dt, const std::vector<Blocker>& blockers);
    void Place(TrafficCar& car);

    std::vector<LaneCache> cache_;
    std::vector<Handle<TrafficCar>> cars_;
    std::vector<Vec3> samples_;
    float spawnClock_ = 0;
    int nextTemplate_ = 0;
    std::mt19937 rng_;
};

void RegisterTrafficTypes();

}  // namespace th
