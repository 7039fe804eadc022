#pragma once
// Where a vehicle's sounds live: the child object named "All Audio Sources".
namespace th {

class GameObject;

class VehicleAudio {
public:
    // The vehicle's "All Audio Sources" child, made (active, at the vehicle's origin) when it
    // has none.
    static GameObject* SourcesOf(GameObject& vehicle);
    // The same, or null when there is none.
    static GameObject* FindSources(const GameObject& vehicle);
};

}  // namespace th
