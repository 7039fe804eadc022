#pragma once
// The race's two hooks in the vehicle package. The shift hook judges every upshift of the
// player's vehicle against the window of the gearbox state it leaves and drops the revs; the
// tachometer hook tints the dashboard's RPM indicator inside or outside the current window,
// fills the tachometer's two red zones and raises the first race's gear hint. Without a race
// controller in the scene both do nothing.
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DashboardDisplay.h"

namespace th {

class GameHandler;

class RPMHandler {
public:
    // Puts both hooks into the vehicle package (once, when the racing types are registered).
    static void Install();

    static void ShiftHook(CarController& car, int leavingGear, bool leavingNeutral);
    static void TachometerHook(DashboardDisplay& display, CarController& car);
    // One tachometer pass for window entry `index` of the level's table.
    static void Apply(DashboardDisplay& display, GameHandler& gh, CarController& car, int index);

    // The anti-clockwise red zone's fill for a window top of `val` thousand RPM: the table's
    // value when `val` is one of its keys exactly, otherwise `current` unchanged.
    static float AntiClockwiseFill(float val, float current);
};

}  // namespace th
