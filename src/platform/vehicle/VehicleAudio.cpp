/*
 * Finds or makes the child object that holds a vehicle's sound sources; both methods use the same
 * name, so repeated SourcesOf calls share one child.
 */
#include "platform/vehicle/VehicleAudio.h"

#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleNames.h"

namespace th {

GameObject* VehicleAudio::FindSources(const GameObject& vehicle) {
    Transform* t = vehicle.transform().Find(kAudioSourcesName);
    return t ? t->gameObject() : nullptr;
}

GameObject* VehicleAudio::SourcesOf(GameObject& vehicle) {
    if (GameObject* found = FindSources(vehicle)) return found;
    return Engine::Get().CreateObject(kAudioSourcesName, &vehicle.transform());
}

}  // namespace th
