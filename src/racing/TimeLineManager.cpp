/*
 * Hands the scene from the intro to driving. EndTimeLine makes the switch in one pass and tests
 * each handle, so a missing object skips only its own step. DisableTyreAnimation stops the wheel
 * animators separately, so it can run at another moment.
 */
#include "racing/TimeLineManager.h"

#include "audio/VoiceDialogs.h"
#include "core/PlayerData.h"
#include "keys/SavedKeys.h"
#include "platform/store/Prefs.h"
#include "racing/GameHandler.h"
#include "racing/RacingModeTutorial.h"

namespace th {

Handle<TimeLineManager> TimeLineManager::Instance;

void TimeLineManager::Start() {
    Instance = Handle<TimeLineManager>(this);
}

void TimeLineManager::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

void TimeLineManager::EndTimeLine() {
    if (GameObject* c = ControlsCanvas.get()) c->SetActive(true);
    if (FollowCamera* cam = followCam.get()) cam->gameObject()->SetActive(true);
    if (GameObject* t = timeLine.get()) t->SetActive(false);
    for (auto& a : vehicles)
        if (a) a->SetEnabled(false);
    if (FollowCamera* cam = followCam.get())
        if (GameHandler* gh = GameHandler::Instance())
            if (CarController* car = gh->GetPlayerVehicle())
                cam->playerCar = Handle<GameObject>(car->gameObject());
    if (VoiceDialogs* v = VoiceDialogs::Instance.get()) v->PlayVoiceDialog(5);
    // Without the saved key the countdown stays off here, and RacingModeTutorial::PlayRace
    // switches it on after the throttle hint.
    if (Prefs::Get().HasKey(key::RacingTutorial))
        if (GameObject* c = countDown.get()) c->SetActive(true);
}

void TimeLineManager::DisableTyreAnimation() {
    for (auto& a : Tyres)
        if (a) a->SetEnabled(false);
}

}  // namespace th
