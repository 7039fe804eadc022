/*
 * Hitches the trolley when a "Connector" collider enters: the assembly is hung under the chosen
 * vehicle, its wheels and trailer script are enabled, and its joint is tied to the vehicle's body.
 * Without a NewSceneHandler nothing changes and the connector stays active, so a later entry can
 * still hitch.
 */
#include "level/TrollyConnecterHandler.h"

#include "core/GameManager.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Trailer.h"
#include "platform/vehicle/WheelCollider.h"

namespace th {

void TrollyConnecterHandler::OnTriggerEnter(Collider& other) {
    GameObject* connector = other.gameObject();
    if (!connector->CompareTag("Connector")) return;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    if (!nsh) return;
    nsh->isTrollyAttached = true;
    Log::Info("Connecting to trolly");

    GameObject* car = nsh->ChosenCar();
    const int index = GameManager::Playing().vehicle;
    GameObject* hitch = index >= 0 && index < static_cast<int>(nsh->TrollyConnection.size())
                            ? nsh->TrollyConnection[static_cast<size_t>(index)].get()
                            : nullptr;
    // This trigger's parent is the whole assembly. It is moved to the hitch point before the joint
    // is connected and the body released, so physics takes over with the trolley already in place.
    if (GameObject* assembly = gameObject()->parent(); assembly && car) {
        assembly->transform().SetParent(&car->transform());
        if (hitch)
            assembly->transform().SetPositionAndRotation(hitch->transform().position(),
                                                         hitch->transform().rotation());
    }
    nsh->DeactivatePromptTextMessage();
    if (wheel1) wheel1->SetEnabled(true);
    if (wheel2) wheel2->SetEnabled(true);
    if (trailerScript) trailerScript->SetEnabled(true);
    // The connector sits two levels under the vehicle's body.
    GameObject* parent = connector->parent();
    GameObject* vehicle = parent ? parent->parent() : nullptr;
    // Connected before isKinematic is cleared, so the trolley is not let loose while its joint
    // still lacks the vehicle.
    if (joint) joint->connectedBody = Handle<Rigidbody>(BodyOf(vehicle));
    if (trolly) trolly->isKinematic = false;
    // Both halves of the hitch are switched off, which keeps them from triggering a second
    // hitching.
    connector->SetActive(false);
    gameObject()->SetActive(false);
}

void TrollyConnecterHandler::Reflect(Fields<TrollyConnecterHandler>& f) {
    f.field("trolly", &TrollyConnecterHandler::trolly)
        .field("joint", &TrollyConnecterHandler::joint)
        .field("trailerScript", &TrollyConnecterHandler::trailerScript)
        .field("wheel1", &TrollyConnecterHandler::wheel1)
        .field("wheel2", &TrollyConnecterHandler::wheel2)
        .field("CutSceneTrollyConnect", &TrollyConnecterHandler::CutSceneTrollyConnect)
        .field("StopCollider", &TrollyConnecterHandler::StopCollider);
}

}  // namespace th
