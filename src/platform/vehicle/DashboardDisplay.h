#pragma once
// The texts of the driving HUD, refreshed every LateUpdate from a car (the player's when `car`
// is not set): speed ("42"), engine speed ("3100") and gear ("N", "R" or "1".."6"). The
// interface layer shows them; `afterFrame`, when set, runs right after they are refreshed.
//
// A round tachometer's `rpmNeedle`, when set, turns from `needleStart` at 0 RPM to `needleEnd` at
// `rpmTop` RPM and beyond (degrees, clockwise on screen).
//
// Tachometer: a display with an `rpmIndicator` runs the class-wide `tachometerHook` after the
// texts each frame (a game installs it; a race tints the indicator and fills its red zones from
// the shift window, keeping the last values in `higherVal` and `val`).
#include <functional>
#include <string>

#include "platform/engine/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarController.h"

namespace th {

class DashboardDisplay : public Component {
public:
    Handle<CarController> car;
    std::string speedText;
    std::string rpmText;
    std::string gearText;
    std::function<void()> afterFrame;

    // Texts that show the three figures, when set.
    Handle<Text> speedLabel, rpmLabel, gearLabel;

    Handle<Image> rpmIndicator;
    Handle<GameObject> rpmNeedle;
    float rpmTop = 7000;
    float needleStart = -135;
    float needleEnd = 135;
    float higherVal = 0;
    float val = 0;
    int tutorialCount = 0;  // how often the tachometer raised the gear hint in this scene
    static std::function<void(DashboardDisplay&, CarController&)> tachometerHook;

    static std::string GearText(const CarController& car);
    // The needle's angle for a reading (engine RPM, or a speed) on a dial to `top`.
    static float NeedleAngle(float rpm, float top, float start, float end);

    void LateUpdate() override;

    static void Reflect(Fields<DashboardDisplay>& f) {
        f.field("car", &DashboardDisplay::car)
            .field("speedText", &DashboardDisplay::speedText)
            .field("rpmText", &DashboardDisplay::rpmText)
            .field("gearText", &DashboardDisplay::gearText)
            .field("speedLabel", &DashboardDisplay::speedLabel)
            .field("rpmLabel", &DashboardDisplay::rpmLabel)
            .field("gearLabel", &DashboardDisplay::gearLabel)
            .field("rpmIndicator", &DashboardDisplay::rpmIndicator)
            .field("rpmNeedle", &DashboardDisplay::rpmNeedle)
            .field("rpmTop", &DashboardDisplay::rpmTop)
            .field("needleStart", &DashboardDisplay::needleStart)
            .field("needleEnd", &DashboardDisplay::needleEnd)
            .field("higherVal", &DashboardDisplay::higherVal)
            .field("val", &DashboardDisplay::val)
            .field("tutorialCount", &DashboardDisplay::tutorialCount);
    }
};

}  // namespace th
