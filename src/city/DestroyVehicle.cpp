/*
 * Destroys the whole game object, not just this component.
 */
#include "city/DestroyVehicle.h"

#include "platform/engine/Engine.h"

namespace th {

void DestroyVehicle::VehicleDestroy() {
    Engine::Get().Destroy(gameObject());
}

}  // namespace th
