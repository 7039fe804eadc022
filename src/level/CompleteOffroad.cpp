/*
 * Turns the first crossing by an object tagged Player into a win. The trigger handler claims the
 * win, switches its box off and starts Sequence. Sequence then runs the ending in timed steps: a
 * voice line, confetti, the freeze and last the result through UIManager::Completed.
 */
#include "level/CompleteOffroad.h"

#include "audio/VoiceDialogs.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"

namespace th {

void CompleteOffroad::OnTriggerEnter(Collider& other) {
    GameObject* entering = other.gameObject();
    if (!entering->CompareTag("Player")) return;
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    // Returning before ClaimWin keeps the win open, so the player can go back, hitch the trolley
    // and cross again.
    if (GameManager::instance && GameManager::Playing().mode == kModeTrolly &&
        !(nsh && nsh->isTrollyAttached))
        return;
    // A level that has failed (or is already won) is not won again.
    if (UIManager* ui = UIManager::instance.get(); ui && !ui->ClaimWin()) return;
    Log::Info("Car:" + entering->name);
    StartCoroutine(Sequence());
    if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    SilenceVehicleSounds();
}

Routine CompleteOffroad::Sequence() {
    co_await WaitForSecondsRealtime{0.2f};
    VoiceDialogs::Play(3);
    co_await WaitForSecondsRealtime{0.8f};
    if (UIManager* ui = UIManager::instance.get())
        for (auto& c : ui->Confeti_Particles)
            if (c) c->SetActive(true);
    // The freeze comes 0.2 + 0.8 = 1.0 s after the crossing, so the vehicle first rolls on past
    // the line.
    if (GameManager* gm = GameManager::instance.get()) gm->isKinematic = true;
    if (NewSceneHandler* nsh = NewSceneHandler::instance.get())
        SetVehicleKinematic(nsh->ChosenCar(), true);
    co_await WaitForSeconds{1.2f};
    if (UIManager* ui = UIManager::instance.get()) ui->Completed();
}

}  // namespace th
