#include "level/CompleteStatus.h"

#include "audio/VoiceDialogs.h"
#include "core/PlayerData.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"

namespace th {

// The index must not be negative; one past the end of the list leaves the colour as it is.
void CompleteStatus::SetColor(int index) {
    if (MeshRenderer* m = ColorMesh.get(); m && index < static_cast<int>(_Colors.size()))
        m->material.color = _Colors[static_cast<size_t>(index)];
}

void CompleteStatus::Start() {
    SetColor(0);
    if (_light) _light->SetActive(false);
}

void CompleteStatus::OnTriggerEnter(Collider& other) {
    GameObject* entering = other.gameObject();
    Log::Info("Finish collision:" + entering->tag);
    Log::Info("Finish collision:" + entering->name);
    if (!entering->CompareTag("Player")) return;
    // A level that has failed (or is already won) is not won again.
    if (UIManager* ui = UIManager::instance.get(); ui && !ui->ClaimWin()) return;

    if (_arrow) _arrow->SetActive(false);
    // Retagged, no obstacle, water or fail volume reacts to this vehicle for the rest of the level.
    entering->tag = "Untagged";
    StartCoroutine(Completion());
    if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    GameObject* car = nsh ? nsh->ChosenCar() : nullptr;
    SetVehicleKinematic(car, true);
    SetVehicleControl(car, false);
    SilenceVehicleSounds();
}

Routine CompleteStatus::Completion() {
    if (_light) _light->SetActive(true);
    SetColor(1);
    if (Device::SystemMemoryMB() > 800) StartCoroutine(Confetti());
    // In Parking the 1.5 s outlast the confetti's 1 s, so it is hidden before Completed; in other
    // modes Completed comes at 0.5 s, halfway through it.
    co_await WaitForSecondsRealtime{PlayerData::Mode() == "Parking" ? 1.5f : 0.5f};
    if (UIManager* ui = UIManager::instance.get()) ui->Completed();
}

Routine CompleteStatus::Confetti() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) co_return;
    ConfetiParticles = ui->Confeti_Particles;
    if (_light) _light->SetActive(true);
    // One line for the win, however many confetti objects go off with it.
    VoiceDialogs::Play(8);
    for (auto& c : ConfetiParticles)
        if (c) c->SetActive(true);
    co_await WaitForSecondsRealtime{1.0f};
    for (auto& c : ConfetiParticles)
        if (c) c->SetActive(false);
}

}  // namespace th
