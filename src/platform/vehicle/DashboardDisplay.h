#pragma once
// The texts of the driving HUD, refreshed every LateUpdate from a car (the player's when `car`
// is not set): speed ("42"), engine speed ("3100") and gear ("N", "R" or "1".."6"). The
// interface layer shows them; `afterFrame`, when set, runs right after they are refreshed.
#include <functional>
#include <string>

#include "platform/engine/Registry.h"
#include "platform/vehicle/CarController.h"

namespace th {

class DashboardDisplay : public Component {
public:
    Handle<CarController> car;
    std::string speedText;
    std::string rpmText;
    std::string gearText;
    std::function<void()> afterFrame;

    static std::string GearText(const CarController& car);

    void LateUpdate() override;

    static void Reflect(Fields<DashboardDisplay>& f) {
        f.field("car", &DashboardDisplay::car)
            .field("speedText", &DashboardDisplay::speedText)
            .field("rpmText", &DashboardDisplay::rpmText)
            .field("gearText", &DashboardDisplay::gearText);
    }
};

}  // namespace th
