#include "props/LevelLighting.h"

#include "platform/engine/Engine.h"
#include "platform/render/Light.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleLights.h"

namespace th {

void LevelLighting::OnEnable() {
    if (headlights) CarController::lightsOn = true;
}

void LevelLighting::Update() {
    if (!headlights) return;
    // The vehicle being driven turns up a moment after the level starts: look every frame.
    for (VehicleLights* v : Engine::Get().FindObjectsOfType<VehicleLights>())
        for (const Handle<GameObject>& lamp : v->headlights)
            if (GameObject* g = lamp.get())
                for (Light* l : g->GetComponentsInChildren<Light>(true))
                    if (!l->enabled()) l->SetEnabled(true);
}

}  // namespace th
