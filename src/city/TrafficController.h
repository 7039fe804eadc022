#pragma once
// A simple spawner: every 8 or 9 seconds it makes one copy of each of its two vehicle templates
// at its two spawn points, in a random colour, under `trafficParent`. The copies move by their
// own components; the spawner never removes them.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/engine/Template.h"

namespace th {

class TrafficController : public Component {
public:
    std::vector<Handle<GameObject>> spawnPoint;  // entries 0 and 1 are used
    std::vector<Template> vehicles;              // entries 0 and 1 are used
    Handle<GameObject> trafficParent;
    int randomTime = 0;  // the last interval chosen, seconds

    void Spawn();
    void Start() override;

    static void Reflect(Fields<TrafficController>& f) {
        f.field("spawnPoint", &TrafficController::spawnPoint)
            .field("vehicles", &TrafficController::vehicles)
            .field("trafficParent", &TrafficController::trafficParent)
            .field("randomTime", &TrafficController::randomTime)
            .op("Spawn", &TrafficController::Spawn);
    }

private:
    Routine Loop();
};

// Marks a traffic vehicle for the scene; it has no behaviour.
class TrafficData : public Component {
public:
    static void Reflect(Fields<TrafficData>&) {}
};

}  // namespace th
