/*
 * Registers everything a full city scene needs in one call: the cinema and traffic groups first,
 * then the intro and traffic components, then the scoring and rule components. The types become
 * findable by name only once this has run, so it belongs before any lookup by name.
 */
#include "city/CityTypes.h"

#include "city/CharacterMove.h"
#include "city/CheckPointsHandler.h"
#include "city/CheckPointsTriggered.h"
#include "city/CinematicCameraManager.h"
#include "city/CinematicLevelManager.h"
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
#include "city/StopPoints.h"
#include "city/TrafficController.h"
#include "city/TransparentContainer.h"
#include "city/WardenBarrier.h"
#include "platform/cinema/TimelinePlayer.h"
#include "platform/traffic/TrafficSystem.h"

namespace th {

void RegisterCityTypes() {
    // These two calls bring in the platform's own timeline and traffic types, which
    // RegisterCityRulesTypes leaves out.
    RegisterCinemaTypes();
    RegisterTrafficTypes();
    auto& r = Registry::Get();
    r.Add<CinematicCameraManager>("CinematicCameraManager");
    r.Add<CinematicLevelManager>("CinematicLevelManager");
    r.Add<StopPoints>("StopPoints");
    r.Add<TrafficController>("TrafficController");
    r.Add<TrafficData>("TrafficData");
    // From here on the list matches RegisterCityRulesTypes entry for entry. A new rule component
    // has to go into both, or it is missing wherever the other function is used.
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
