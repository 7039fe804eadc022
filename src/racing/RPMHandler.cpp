/*
 * Connects the gearbox and the dashboard to the level's shift table. ShiftHook copies the limits
 * for the gearbox state being left into GameHandler, then has ShiftManager judge the shift.
 * TachometerHook picks the window for the current state and Apply draws it. The table is fetched
 * anew on each call, so nothing here outlives a level change.
 */
#include "racing/RPMHandler.h"

#include "keys/SavedKeys.h"
#include "platform/store/Prefs.h"
#include "racing/GameHandler.h"
#include "racing/RacingModeTutorial.h"

namespace th {

void RPMHandler::Install() {
    CarController::shiftHook = &RPMHandler::ShiftHook;
    DashboardDisplay::tachometerHook = &RPMHandler::TachometerHook;
}

void RPMHandler::ShiftHook(CarController& car, int leavingGear, bool leavingNeutral) {
    GameHandler* gh = GameHandler::Instance();
    if (!gh || !car.playerControlled) return;
    const LevelShift* t = gh->CurrentShift();
    int e = LevelShift::WindowEntry(leavingGear, leavingNeutral);
    // Without an entry, as from gear 4 on, the limits of the previous shift stay in GameHandler.
    if (t && t->HasEntry(e)) {
        gh->lowerRPM = t->lowerRPM[static_cast<size_t>(e)];
        gh->higherRPM = t->higherRPM[static_cast<size_t>(e)];
    }
    gh->ShiftManager();
    // Comes after ShiftManager, which must still find the revs at which the shift was made.
    if (t) car.rawEngineRPM = static_cast<float>(t->negativeRPM);
}

void RPMHandler::TachometerHook(DashboardDisplay& display, CarController& car) {
    GameHandler* gh = GameHandler::Instance();
    if (!gh) return;
    int e = LevelShift::WindowEntry(car.currentGear, car.NGear);
    if (e == LevelShift::kNoEntry) return;
    Apply(display, *gh, car, e);
}

float RPMHandler::AntiClockwiseFill(float val, float current) {
    static const float kKeys[] = {5.0f, 5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f};
    static const float kFills[] = {0.448f, 0.406f, 0.35f, 0.287f, 0.246f,
                                   0.19f,  0.162f, 0.12f, 0.091f};
    // Exact comparison works because halves are exact in floating point: a maximum of 7000 and a
    // lower figure of 500 give 6.5, so 0.287. A top of 6.4 matches no key.
    for (size_t i = 0; i < std::size(kKeys); ++i)
        if (val == kKeys[i]) return kFills[i];
    return current;
}

void RPMHandler::Apply(DashboardDisplay& display, GameHandler& gh, CarController& car, int index) {
    const LevelShift* t = gh.CurrentShift();
    if (!t || !t->HasEntry(index)) return;
    const float low = static_cast<float>(t->lowerRPM[static_cast<size_t>(index)]);
    const float high = static_cast<float>(t->higherRPM[static_cast<size_t>(index)]);
    const float rpm = car.engineRPM;
    const float max = car.maxEngineRPM;
    const bool inside = max - high <= rpm && rpm <= max - low;
    if (Image* ind = display.rpmIndicator.get())
        ind->color = inside ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};

    // With a maximum of 7000 and a higher figure of 1000 the window starts at 6000, giving 0.6 +
    // 0.05 = 0.65.
    display.higherVal = ((max - high) / 1000.0f) / 10.0f + 0.05f;
    if (Image* red = gh.redClockwise.get()) red->SetFillAmount(display.higherVal);
    display.val = (max - low) / 1000.0f;
    if (Image* red = gh.redAntiClockwise.get())
        red->SetFillAmount(AntiClockwiseFill(display.val, red->fillAmount));

    // The count rises only once a tutorial object has taken the hint, so until then each pass
    // tries again.
    if (!Prefs::Get().HasKey(key::RacingTutorial) && display.tutorialCount == 0 &&
        car.currentGear != 0 && inside)
        if (RacingModeTutorial* tut = RacingModeTutorial::Instance.get()) {
            tut->GearTutorial();
            display.tutorialCount += 1;
        }
}

}  // namespace th
