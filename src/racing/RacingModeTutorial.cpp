/*
 * Runs two hints whose progress hangs on one saved key. PlayTutorial sets the race's pause flag
 * and PlayRace clears it while switching the countdown on; later GearTutorial stops game time and
 * EnableRace starts it again. Only EnableRace records completion, so a race left before that point
 * shows the hints again.
 */
#include "racing/RacingModeTutorial.h"

#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "platform/engine/Time.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/CarController.h"
#include "racing/GameHandler.h"

namespace th {

Handle<RacingModeTutorial> RacingModeTutorial::Instance;

namespace {
bool Done() {
    return Prefs::Get().HasKey(key::RacingTutorial);
}
void Show(std::vector<Handle<GameObject>>& panels, size_t i, bool on) {
    if (i < panels.size() && panels[i]) panels[i]->SetActive(on);
}
}  // namespace

void RacingModeTutorial::Awake() {
    Instance = Handle<RacingModeTutorial>(this);
}

void RacingModeTutorial::OnDestroy() {
    // Clears the handle only if it still points here, so destroying an old copy cannot drop a
    // newer one.
    if (Instance.get() == this) Instance = {};
}

void RacingModeTutorial::Start() {
    if (!Done()) return;
    for (auto& p : tutorialPanels)
        if (p) p->SetActive(false);
}

void RacingModeTutorial::PlayTutorial() {
    if (Done()) return;
    Show(tutorialPanels, 0, true);
    if (GameObject* b = gasBtn.get()) b->transform().SetAsLastSibling();
    if (GameHandler* gh = GameHandler::Instance()) gh->isPause = true;
}

void RacingModeTutorial::PlayRace() {
    if (GameObject* c = countDown.get()) c->SetActive(true);
    Show(tutorialPanels, 0, false);
    if (GameHandler* gh = GameHandler::Instance()) gh->isPause = false;
}

void RacingModeTutorial::GearTutorial() {
    if (GameObject* c = countDown.get(); c && c->activeSelf()) return;
    Time::SetTimeScale(0);
    Show(tutorialPanels, 1, true);
    if (GameObject* b = gearBtn.get()) b->transform().SetAsLastSibling();
}

void RacingModeTutorial::EnableRace() {
    if (Done()) return;
    CarController* car = CarController::FindPlayer();
    // Gear 0 means no shift yet: time stays stopped and the hint stays up until a call finds
    // another gear.
    if (!car || car->currentGear == 0) return;
    Time::SetTimeScale(1);
    Show(tutorialPanels, 1, false);
    PlayerData::SetRacingTutorial(1);
}

}  // namespace th
