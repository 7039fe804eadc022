/*
 * Plays the race through the same inputs a player has: the throttle value and the gear-up button.
 * Start attaches a pilot to the race controller's object, and Update then decides afresh each
 * frame from the panels, the gearbox and the level's shift table. Checks run in a fixed order:
 * result panel, tutorial hints, countdown, then shifting. The only memory between frames is the
 * time spent in the current gear.
 */
#include "racing/RaceAutopilot.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/DriveInput.h"
#include "racing/GameHandler.h"
#include "racing/RacingModeTutorial.h"

namespace th {

namespace {

bool Up(const Handle<GameObject>& h) {
    return h && h->activeInHierarchy();
}

void Press(const Handle<GameObject>& h) {
    if (!Up(h)) return;
    if (Button* b = h->GetComponent<Button>()) b->Click();
}

}  // namespace

bool RaceAutopilot::Start(const std::string& how, std::string* why) {
    int s = how == "perfect" ? Perfect : how == "early" ? Early : how == "late" ? Late : -1;
    if (s < 0) {
        *why = "autopilot race perfect|early|late";
        return false;
    }
    GameHandler* gh = GameHandler::Instance();
    if (!gh) {
        *why = "no race is running";
        return false;
    }
    // Removes earlier pilots first, so that two styles never drive the same car.
    StopAll();
    auto* pilot = gh->gameObject()->AddComponent<RaceAutopilot>();
    pilot->style = s;
    return true;
}

void RaceAutopilot::StopAll() {
    if (!Engine::Exists()) return;
    for (RaceAutopilot* p : Engine::Get().FindObjectsOfType<RaceAutopilot>(true))
        Engine::Get().Destroy(p);
}

void RaceAutopilot::Update() {
    GameHandler* gh = GameHandler::Instance();
    // A pilot already marked for removal must not act or report its arrival again.
    if (!gh || destroyPending()) return;
    if (Up(gh->Refrence.size() > 1 ? gh->Refrence[1] : Handle<GameObject>{})) {
        DriveInput::SetDrive(0, 0, false);
        Trace::Emit("autopilot", "arrived");
        Engine::Get().Destroy(this);
        return;
    }
    CarController* car = gh->GetPlayerVehicle();
    const LevelShift* t = gh->CurrentShift();
    if (!car || !t) return;
    RacingModeTutorial* tut = RacingModeTutorial::Instance.get();

    // A hint waits for its tap.
    if (tut && tut->tutorialPanels.size() > 0 && Up(tut->tutorialPanels[0])) {
        tut->PlayRace();
        return;
    }
    if (tut && tut->tutorialPanels.size() > 1 && Up(tut->tutorialPanels[1])) {
        Press(gh->gearUp);
        return;
    }

    const float max = car->maxEngineRPM;
    auto window = [&](int e, float* lo, float* hi) {
        if (!t->HasEntry(e)) return false;
        *lo = max - static_cast<float>(t->higherRPM[static_cast<size_t>(e)]);
        *hi = max - static_cast<float>(t->lowerRPM[static_cast<size_t>(e)]);
        return true;
    };
    float lo = 0, hi = 0;

    if (!gh->isGameStart) {
        // Countdown: rev in neutral to where the launch is to be judged.
        if (!car->NGear || !window(0, &lo, &hi)) return;
        // For a window of 6000 to 6500 the targets are 6250 (Perfect), 5200 (Early) and 6900
        // (Late).
        float target = style == Perfect ? (lo + hi) / 2 : style == Early ? lo - 800 : hi + 400;
        // Turns the target into a share of the rev range: 6250 between 1000 and 7000 gives a
        // throttle of 0.875. The floor of 1 prevents division by zero.
        float range = std::max(1.0f, max - car->minEngineRPM);
        DriveInput::SetDrive(std::clamp((target - car->minEngineRPM) / range, 0.0f, 1.0f), 0,
                             false);
        return;
    }
    DriveInput::SetDrive(0, 0, false);
    // The clock restarts while a shift is under way or the button is hidden, so the 8 second limit
    // counts only time when a shift was possible.
    if (!Up(gh->gearUp) || car->isShifting()) {
        inGear_ = 0;
        return;
    }
    const float rpm = car->engineRPM;
    inGear_ += Time::deltaTime();
    // From gear 4 on there is no window, so this returns before the time limit can force a shift.
    if (!window(LevelShift::WindowEntry(car->currentGear, car->NGear), &lo, &hi)) return;
    bool go = false;
    switch (style) {
        case Perfect:
            // Waits until 40% into the window, clear of its lower edge: 6200 to 6500 for a window
            // of 6000 to 6500. Early and Late keep 150 RPM outside it instead.
            go = rpm >= lo + (hi - lo) * 0.4f && rpm <= hi;
            break;
        case Early:
            go = rpm < lo - 150;
            break;
        case Late:
            go = rpm > hi + 150;
            break;
    }
    // Revs that never reach the mark (top speed reached first): shift anyway.
    if (inGear_ > 8.0f) go = true;
    if (go) Press(gh->gearUp);
}

}  // namespace th
