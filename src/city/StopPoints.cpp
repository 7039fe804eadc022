/*
 * Dispatches on Stoptype when a collider tagged "Player" enters. The AIDriver found above that
 * collider leads to the vehicle object and its CarController; without one, the indicator cases do
 * nothing. A Stoptype outside the enum matches no case and has no effect.
 */
#include "city/StopPoints.h"

#include "city/CinematicCameraManager.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"

namespace th {

void StopPoints::OnTriggerEnter(Collider& other) {
    GameObject* body = other.gameObject();
    if (!body || !body->CompareTag("Player")) return;
    AIDriver* ai = body->GetComponentInParent<AIDriver>();
    carAI = Handle<AIDriver>(ai);
    GameObject* vehicle = ai ? ai->gameObject() : nullptr;
    CarController* car = vehicle ? vehicle->GetComponent<CarController>() : nullptr;
    switch (static_cast<StopPointType>(Stoptype)) {
        case StopPointType::LeftIndicator:
            if (car) car->SetIndicators(2);
            break;
        case StopPointType::RightIndicator:
            if (car) car->SetIndicators(1);
            break;
        case StopPointType::SignalPoint:
        case StopPointType::ZebraCrossing:
            // Switching the volume off keeps it from stopping the same vehicle again once that is
            // released.
            gameObject()->SetActive(false);
            CinematicCameraManager::StopVehicle(vehicle);
            break;
        case StopPointType::EndPoint:
            if (ended_) break;
            ended_ = true;
            // The loading screen raised below covers these 3 s. The manager is looked up again
            // when the delay ends, so one that has gone by then is skipped.
            Invoke(
                [] {
                    if (auto* m = CinematicCameraManager::Instance.get()) m->ActivateGameplay();
                },
                3.0f);
            CinematicCameraManager::StopVehicle(vehicle);
            if (auto* m = CinematicCameraManager::Instance.get()) m->SetLoadingScreen(true);
            break;
    }
}

}  // namespace th
