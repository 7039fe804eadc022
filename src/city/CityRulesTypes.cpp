/*
 * Registers the components of city play under the names by which the registry finds them. It
 * covers scoring, route and rule checks but none of the intro or traffic types, which
 * RegisterCityTypes adds to this same list.
 */
#include "city/CityRulesTypes.h"

#include "city/CharacterMove.h"
#include "city/CheckPointsHandler.h"
#include "city/CheckPointsTriggered.h"
#include "city/CityAutopilot.h"
#include "city/CityHandler.h"
#include "city/CompletePannel.h"
#include "city/DestroyVehicle.h"
#include "city/DoubleLineChecker.h"
#include "city/EntryPointChecker.h"
#include "city/GamePlayUIHandler.h"
#include "city/LevelIndications.h"
#include "city/SignalChecker.h"
#include "city/SpeedLimitChecker.h"
#include "city/StopBarrier.h"
#include "city/TransparentContainer.h"
#include "city/WardenBarrier.h"

namespace th {

void RegisterCityRulesTypes() {
    auto& r = Registry::Get();
    // The string is the key passed to Registry::Find. CityHooks looks up "CityHandler" this way,
    // so changing a name here makes such lookups fail at run time.
    r.Add<CityHandler>("CityHandler");
    r.Add<GamePlayUIHandler>("GamePlayUIHandler");
    r.Add<CompletePannel>("CompletePannel");
    r.Add<LevelIndications>("LevelIndications");
    r.Add<CheckPointsHandler>("CheckPointsHandler");
    r.Add<CheckPointsTriggered>("CheckPointsTriggered");
    r.Add<SignalChecker>("SignalChecker");
    r.Add<EntryPointChecker>("EntryPointChecker");
    r.Add<SpeedLimitChecker>("SpeedLimitChecker");
    r.Add<DoubleLineChecker>("DoubleLineChecker");
    r.Add<CharacterMove>("CharacterMove");
    r.Add<WardenBarrier>("WardenBarrier");
    r.Add<StopBarrier>("StopBarrier");
    r.Add<TransparentContainer>("TransparentContainer");
    r.Add<DestroyVehicle>("DestroyVehicle");
    r.Add<CityAutopilot>("CityAutopilot");
}

}  // namespace th
