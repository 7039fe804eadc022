/*
 * Sets up a level when the gameplay scene starts and answers lookups into the scene's tables.
 * Start takes over the choice, then works from GameManager::Playing(), whose mode, level and
 * vehicle are checked against the tables before they index them. City and free drive stop after
 * their camera preset; the other modes switch on the level's objects and leave the vehicle and the
 * driving panel to two delayed calls. The trolley hitch and UIManager::btnNext call back in later,
 * for the prompts and for the free drive spawn point.
 */
#include "level/NewSceneHandler.h"

#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "core/PlayerData.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FollowCamera.h"

namespace th {

Handle<NewSceneHandler> NewSceneHandler::instance;

// The newest handler wins. Once the handle has moved here, the older handler's OnDestroy no longer
// matches it and leaves it alone.
void NewSceneHandler::Awake() {
    if (NewSceneHandler* old = instance.get(); old && old != this) Engine::Get().Destroy(old);
    instance = Handle<NewSceneHandler>(this);
}

// A handler that has been replaced returns first, so it cannot release the choice its successor is
// playing by.
void NewSceneHandler::OnDestroy() {
    if (instance.get() != this) return;
    instance = nullptr;
    if (GameManager* gm = GameManager::instance.get()) gm->ReleaseChoice();
}

namespace {
// Null for an index outside the list as well as for an empty entry, so a vehicle index can be
// passed in unchecked.
template <class T>
T* At(const std::vector<Handle<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}
void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

GameObject* NewSceneHandler::ChosenCar() const {
    return At(Cars, GameManager::Playing().vehicle);
}

int NewSceneHandler::LevelCount(int mode) const {
    if (mode < 0 || mode >= static_cast<int>(Mode.size())) return 0;
    return static_cast<int>(Mode[static_cast<size_t>(mode)].Levels.size());
}

void NewSceneHandler::Start() {
    // Has to come before Playing() is read, which names this choice only once it has been taken.
    if (GameManager* gm = GameManager::instance.get()) gm->TakeChoice();
    const PlayChoice play = GameManager::Playing();
    // The mini-map camera follows the stored vehicle: the one driven now.
    PlayerData::SetMapVehicle(play.vehicle);
    // An unknown mode ends the set-up here, with no camera preset, vehicle or driving panel.
    if (play.mode < 0 || play.mode >= static_cast<int>(Mode.size())) return;
    Modes& mode = Mode[static_cast<size_t>(play.mode)];
    SetActive(mode.ModeHandler.get(), true);

    UIManager* ui = UIManager::instance.get();
    if (play.mode == kModeCity || play.mode == kModeFreeDrive) {
        if (ui) SetActive(ui->PanelAt(5), false);
        SetCamera(15, 9, 1.0f, 60, 8);
        // Leaving here also skips both delayed calls below, so neither SpawnCar nor the opening of
        // panel 0 is scheduled for these modes.
        return;  // the city intro activates the level and spawns the vehicle
    }

    // A level out of range skips only this activation. The delayed calls still run, and SpawnCar
    // then shows the vehicle without moving it.
    if (play.level >= 0 && play.level < static_cast<int>(mode.Levels.size()))
        SetActive(mode.Levels[static_cast<size_t>(play.level)].LevelHandler.get(), true);
    // The prompt put up here stays until the hitch calls DeactivatePromptTextMessage.
    if (play.mode == kModeTrolly) {
        SetCamera(17, 6, 1.8f, 50, 8);
        if (ui && ui->toChainTextPromptMsg) ui->toChainTextPromptMsg->gameObject()->SetActive(true);
        SetActive(At(TrollyConnection, play.vehicle), true);
    }
    if ((play.mode == kModeParking || play.mode == kModeTimeParking) && ui)
        SetActive(ui->HitPanel.get(), true);
    if (play.mode == kModeOffRoad) {
        SetCamera(11, 5, 1.8f, 50, 8);
        SetActive(At(BagAndGrill, play.vehicle), true);
    }
    // Levels count from 0, so 3 is the fourth parking level.
    if (play.mode == kModeParking && play.level == 3) SetActive(ReverseIndicator.get(), true);

    // The vehicle is placed almost at once, but panel 0 opens only after five seconds. UIManager
    // keeps the vehicle controls closed until that panel is active.
    Invoke([this] { SpawnCar(); }, 0.02f);
    Invoke(
        [] {
            // Looked up when the call fires rather than captured, since the UIManager may have
            // been replaced by then.
            if (UIManager* u = UIManager::instance.get()) u->EnablePanels(0);
        },
        5.0f);
}

// Activation comes before the checks, so with no valid level or spawn point the vehicle still
// appears, standing where the scene has it.
void NewSceneHandler::SpawnCar() {
    GameObject* car = ChosenCar();
    if (!car) return;
    car->SetActive(true);
    const PlayChoice play = GameManager::Playing();
    if (play.mode < 0 || play.mode >= static_cast<int>(Mode.size())) return;
    auto& levels = Mode[static_cast<size_t>(play.mode)].Levels;
    if (play.level < 0 || play.level >= static_cast<int>(levels.size())) return;
    if (GameObject* sp = levels[static_cast<size_t>(play.level)].SpawnPoint.get())
        car->transform().SetPositionAndRotation(sp->transform().position(),
                                                sp->transform().rotation());
    // The follow camera starts behind the vehicle where it now stands, looking the way it faces
    // (down the road), instead of swinging round from where it was before.
    if (UIManager* ui = UIManager::instance.get())
        if (FollowCamera* cam = ui->FollowCam.get()) cam->Snap();
}

// Without a UIManager or a follow camera the preset is dropped; nothing applies it later.
void NewSceneHandler::SetCamera(int distance, int height, float damping, int minFov, int pitch) {
    UIManager* ui = UIManager::instance.get();
    FollowCamera* cam = ui ? ui->FollowCam.get() : nullptr;
    if (!cam) return;
    cam->distance = static_cast<float>(distance);
    cam->height = static_cast<float>(height);
    cam->rotationDamping = damping;
    cam->minimumFOV = static_cast<float>(minFov);
    cam->pitchAngle = static_cast<float>(pitch);
}

void NewSceneHandler::DeactivatePromptTextMessage() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (ui->toChainTextPromptMsg) ui->toChainTextPromptMsg->gameObject()->SetActive(false);
    static const char* kPraise[] = {"WELL DONE", "NICE JOB", "GOOD JOB"};
    // The upper end has to be exclusive: the three entries are 0 to 2.
    std::string praise = kPraise[Random::Range(0, 3)];
    if (Text* t = ui->trollyConnectedPromptMsg.get()) {
        t->text = praise;
        // The text's parent is shown, not just the text, and DeactivateConnectedPrompt hides the
        // same parent three seconds later.
        if (GameObject* p = t->gameObject()->parent()) p->SetActive(true);
    }
    Invoke([this] { DeactivateConnectedPrompt(); }, 3.0f);
}

void NewSceneHandler::DeactivateConnectedPrompt() {
    UIManager* ui = UIManager::instance.get();
    if (!ui || !ui->trollyConnectedPromptMsg) return;
    if (GameObject* p = ui->trollyConnectedPromptMsg->gameObject()->parent()) p->SetActive(false);
}

void NewSceneHandler::_FreeMode() {
    // The choice, not what is being played: the last urban level calls this once it has chained
    // play into free drive.
    GameManager* gm = GameManager::instance.get();
    const PlayChoice chosen = gm ? gm->Choice() : PlayChoice{};
    // Mode[kModeCity] is read below without a check of its own, so the size test covers it only
    // while kModeCity is 0 or 1.
    if (chosen.mode < 0 || chosen.mode >= static_cast<int>(Mode.size()) || Mode.size() < 2) return;
    auto& mine = Mode[static_cast<size_t>(chosen.mode)].Levels;
    auto& city = Mode[kModeCity].Levels;
    // The level must exist in both lists. With eight city levels, a chosen level 8 keeps its own
    // spawn point.
    if (chosen.level < 0 || chosen.level >= static_cast<int>(mine.size()) ||
        chosen.level >= static_cast<int>(city.size()))
        return;
    mine[static_cast<size_t>(chosen.level)].SpawnPoint =
        city[static_cast<size_t>(chosen.level)].SpawnPoint;
}

void NewSceneHandler::Reflect(Fields<NewSceneHandler>& f) {
    f.field("Mode", &NewSceneHandler::Mode)
        .field("Cars", &NewSceneHandler::Cars)
        .field("BagAndGrill", &NewSceneHandler::BagAndGrill)
        .field("TrollyConnection", &NewSceneHandler::TrollyConnection)
        .field("HitWarningSign", &NewSceneHandler::HitWarningSign)
        .field("ReverseIndicator", &NewSceneHandler::ReverseIndicator)
        .field("isTrollyAttached", &NewSceneHandler::isTrollyAttached)
        .field("IsLevelFail", &NewSceneHandler::IsLevelFail)
        .op("SpawnCar", &NewSceneHandler::SpawnCar)
        .op("DeactivatePromptTextMessage", &NewSceneHandler::DeactivatePromptTextMessage)
        .op("DeactivateConnectedPrompt", &NewSceneHandler::DeactivateConnectedPrompt)
        .op("FreeMode", &NewSceneHandler::FreeMode)
        .op("_FreeMode", &NewSceneHandler::_FreeMode);
}

}  // namespace th
