/*
 * Enters the menu's component classes in the shared registry, each under a string name; a
 * component class added to the menu needs its own line here.
 */
#include "menu/MenuTypes.h"

#include "menu/ActiveSwitch.h"
#include "menu/ComingSoon.h"
#include "menu/ControlSettings.h"
#include "menu/EnergyManager.h"
#include "menu/GraphicsSettings.h"
#include "menu/MenuHandler.h"
#include "menu/ProfileHandler.h"
#include "menu/RateUsHandler.h"

namespace th {

void RegisterMenuTypes() {
    Registry& r = Registry::Get();
    r.Add<MenuHandler>("MenuHandler");
    r.Add<EnergyManager>("EnergyManager");
    r.Add<ProfileHandler>("ProfileHandler");
    r.Add<RateUsHandler>("RateUsHandler");
    r.Add<ActiveSwitch>("ActiveSwitch");
    r.Add<ComingSoon>("ComingSoon");
    r.Add<ControlSettings>("ControlSettings");
    // The name follows the class, not its header, GraphicsSettings.h.
    r.Add<GraphicsPanel>("GraphicsPanel");
}

}  // namespace th
