/*
 * Makes the race and matchmaking components known to the engine's Registry by name, then installs
 * RPMHandler's hooks in the same call.
 */
#include "racing/RacingTypes.h"

#include "platform/engine/Registry.h"
#include "racing/CountDown.h"
#include "racing/EndRace.h"
#include "racing/GameHandler.h"
#include "racing/MatchMaking.h"
#include "racing/RPMHandler.h"
#include "racing/RaceAutopilot.h"
#include "racing/RaceCamera.h"
#include "racing/RaceCountDown.h"
#include "racing/RacingModeTutorial.h"
#include "racing/TimeLineManager.h"

namespace th {

void RegisterRacingTypes() {
    auto& r = Registry::Get();
    r.Add<GameHandler>("GameHandler");
    r.Add<EndRace>("EndRace");
    r.Add<RaceCountDown>("RaceCountDown");
    r.Add<TimeLineManager>("TimeLineManager");
    r.Add<RacingModeTutorial>("RacingModeTutorial");
    r.Add<CountDown>("CountDown");
    r.Add<MatchMaking>("MatchMaking");
    r.Add<RaceAutopilot>("RaceAutopilot");
    r.Add<RaceCamera>("RaceCamera");
    // RPMHandler is not added under a name like the components above; it goes in through its own
    // Install call.
    RPMHandler::Install();
}

}  // namespace th
