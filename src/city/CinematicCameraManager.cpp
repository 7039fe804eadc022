/*
 * Plays a city intro from set-up to hand-over. Awake picks the intro set and vehicle by the
 * indices in GameManager::Playing and puts the vehicle on the set's route, while the static
 * StopVehicle and ReleaseVehicle hold it and let it go. Leaving the intro goes through
 * SetLoadingScreen, which hides the cut-scene and queues this object's own shutdown. Skip adds a
 * delayed ActivateGameplay, which switches on the level and spawns the player's car. Scene objects
 * are reached through handles tested before use, so a scene may leave some unset.
 */
#include "city/CinematicCameraManager.h"

#include "city/CinematicLevelManager.h"
#include "city/CityHooks.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/cinema/VirtualCamera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/CarController.h"
#include "replay/ReplayDirector.h"

namespace th {

Handle<CinematicCameraManager> CinematicCameraManager::Instance;

// The op strings are separate from the C++ names, so renaming a method does not rename its op.
void CinematicCameraManager::Reflect(Fields<CinematicCameraManager>& f) {
    f.field("indicationText", &CinematicCameraManager::indicationText)
        .field("allVehiclesCutScenes", &CinematicCameraManager::allVehiclesCutScenes)
        .field("levels", &CinematicCameraManager::levels)
        .field("LoadingScreen", &CinematicCameraManager::LoadingScreen)
        .field("CinematicWork", &CinematicCameraManager::CinematicWork)
        .field("Environment", &CinematicCameraManager::Environment)
        .field("currentVehicle", &CinematicCameraManager::currentVehicle)
        .field("levelManager", &CinematicCameraManager::levelManager)
        .field("currentLevel", &CinematicCameraManager::currentLevel)
        .op("SkipButton", &CinematicCameraManager::SkipButton)
        .op("SetText", &CinematicCameraManager::SetText)
        .op("AcitivateVehicle", &CinematicCameraManager::AcitivateVehicle)
        .op("AcitivateVehicleOnZebraCrossing",
            &CinematicCameraManager::AcitivateVehicleOnZebraCrossing)
        .op("SetLoadingScreen", &CinematicCameraManager::SetLoadingScreen)
        .op("ActivateGameplay", &CinematicCameraManager::ActivateGameplay)
        .op("DeactivateCinematicsGamePlay", &CinematicCameraManager::DeactivateCinematicsGamePlay);
}

namespace {
// Gives null for an index outside the list as well as for an empty handle, so callers need one
// test: with three entries, both -1 and 3 give null.
template <class T>
T* At(const std::vector<Handle<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}
}  // namespace

void CinematicCameraManager::Awake() {
    // The first live manager keeps Instance. A later one destroys its own object and returns
    // before it touches any intro set or vehicle.
    if (CinematicCameraManager* old = Instance.get(); old && old != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    Instance = Handle<CinematicCameraManager>(this);

    const PlayChoice play = GameManager::Playing();
    if (GameObject* set = At(levels, play.level)) {
        currentLevel = Handle<GameObject>(set);
        set->SetActive(true);
        levelManager = Handle<CinematicLevelManager>(set->GetComponent<CinematicLevelManager>());
    }
    if (GameObject* v = At(allVehiclesCutScenes, play.vehicle)) {
        currentVehicle = Handle<GameObject>(v);
        v->SetActive(true);
        CinematicLevelManager* lm = levelManager.get();
        if (auto* ai = v->GetComponent<AIDriver>(); ai && lm) {
            // One intro car serves every level, so it starts where this level's route starts,
            // facing its second waypoint.
            ai->waypoints = lm->RoutePoints();
            // Stays 0 when the route has fewer than two usable points; the vehicle then keeps its
            // authored pose.
            ai->currentWaypoint = 0;
            if (ai->waypoints.size() >= 2 && ai->waypoints[0] && ai->waypoints[1]) {
                Vec3 a = ai->waypoints[0]->transform().position();
                Vec3 b = ai->waypoints[1]->transform().position();
                // Height is dropped so the car starts level: from (0,0,0) to (3,5,4) the direction
                // is (3,0,4), length 5, normalised to (0.6,0,0.8). Points that almost coincide
                // give no heading, so the pose is left alone.
                Vec3 dir{b.x - a.x, 0, b.z - a.z};
                if (dir.Length() > 1e-3f)
                    v->transform().SetPositionAndRotation(a, Quat::LookRotation(dir.Normalized()));
                // The car already stands on point 0, so it heads for point 1.
                ai->currentWaypoint = 1;
            }
        }
        if (lm) lm->AimCameras(v);
    }
}

void CinematicCameraManager::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here and must not clear the survivor's
    // registration.
    if (Instance.get() == this) Instance = nullptr;
}

void CinematicCameraManager::StopVehicle(GameObject* vehicle) {
    if (!vehicle) return;
    if (auto* rb = vehicle->GetComponent<Rigidbody>()) rb->isKinematic = true;
    if (auto* cc = vehicle->GetComponent<CarController>()) cc->SetEnabled(false);
}

void CinematicCameraManager::ReleaseVehicle(GameObject* vehicle) {
    if (!vehicle) return;
    if (auto* rb = vehicle->GetComponent<Rigidbody>()) rb->isKinematic = false;
    if (auto* cc = vehicle->GetComponent<CarController>()) cc->SetEnabled(true);
}

void CinematicCameraManager::AcitivateVehicle() {
    ReleaseVehicle(currentVehicle.get());
    if (CinematicLevelManager* lm = levelManager.get()) lm->TurnOnSignal();
}

// Unlike AcitivateVehicle, leaves the signal lamps as they are.
void CinematicCameraManager::AcitivateVehicleOnZebraCrossing() {
    ReleaseVehicle(currentVehicle.get());
}

void CinematicCameraManager::SetText(std::string text) {
    GameObject* box = indicationText.get();
    if (!box) return;
    // Written before the flip, so a box being shown already holds the new caption. From hidden,
    // calls 1 and 3 show it, 2 and 4 hide it.
    if (Text* t = box->GetComponentInChildren<Text>(true)) t->text = text;
    // Each caption signal flips the box: one shows it, the next hides it again.
    box->SetActive(!box->activeSelf());
}

// isActive governs only the loading screen; either value hides the cut-scene and queues the
// shutdown 3 seconds later.
void CinematicCameraManager::SetLoadingScreen(bool isActive) {
    if (GameObject* l = LoadingScreen.get()) l->SetActive(isActive);
    if (GameObject* w = CinematicWork.get()) w->SetActive(false);
    Invoke([this] { DeactivateCinematicsGamePlay(); }, 3.0f);
}

void CinematicCameraManager::DeactivateCinematicsGamePlay() {
    gameObject()->SetActive(false);
}

void CinematicCameraManager::Update() {
    // Skipping the intro sets when the drive begins against the scene's clock (its signals, its
    // traffic): a recording carries the moment, and a played one skips it here then.
    if (ReplayDirector::Get().IntroSkipDue()) Skip();
}

void CinematicCameraManager::SkipButton() {
    // A held press does nothing here. Update calls Skip directly, so a replayed skip does not pass
    // through this check.
    if (ReplayDirector::Get().HoldIntroSkip()) return;
    Skip();
}

void CinematicCameraManager::Skip() {
    SetLoadingScreen(true);
    Invoke(
        [this] {
            // Repeats the shutdown SetLoadingScreen queued with the same delay; switching the
            // object off twice changes nothing more.
            DeactivateCinematicsGamePlay();
            ActivateGameplay();
        },
        3.0f);
}

void CinematicCameraManager::ActivateGameplay() {
    if (GameObject* e = Environment.get()) e->SetActive(true);
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    const PlayChoice play = GameManager::Playing();
    if (play.mode == kModeCity && nsh && play.mode < static_cast<int>(nsh->Mode.size())) {
        // This local list belongs to the scene handler and hides the member of the same name,
        // which holds the intro sets.
        auto& levels = nsh->Mode[static_cast<size_t>(play.mode)].Levels;
        if (play.level >= 0 && play.level < static_cast<int>(levels.size()))
            if (GameObject* lh = levels[static_cast<size_t>(play.level)].LevelHandler.get())
                lh->SetActive(true);
    }
    if (UIManager* ui = UIManager::instance.get()) ui->EnablePanels(0);
    if (nsh) {
        nsh->_FreeMode();
        nsh->SpawnCar();
    }
    CityHooks::ActivateGameplayUI();
}

}  // namespace th
