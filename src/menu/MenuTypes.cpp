#include "menu/MenuTypes.h"

#include "menu/ActiveSwitch.h"
#include "menu/ComingSoon.h"
#include "menu/EnergyManager.h"
#include "menu/MenuHandler.h"
#include "menu/ProfileHandler.h"
#include "menu/RateUsHandler.h"
#include "services/AdRewardHooks.h"

namespace th {

void RegisterMenuTypes() {
    Registry& r = Registry::Get();
    r.Add<MenuHandler>("MenuHandler");
    r.Add<EnergyManager>("EnergyManager");
    r.Add<ProfileHandler>("ProfileHandler");
    r.Add<RateUsHandler>("RateUsHandler");
    r.Add<ActiveSwitch>("ActiveSwitch");
    r.Add<ComingSoon>("ComingSoon");
    // What a paid-out video changes in the menu, on the ad controller's side.
    AdRewardHooks::HandleCarUnlockReward = [] {
        if (MenuHandler* m = MenuHandler::Instance()) m->HandleCarUnlockReward();
    };
    AdRewardHooks::CoinsText = [] {
        if (MenuHandler* m = MenuHandler::Instance()) m->CoinsText();
    };
}

}  // namespace th
