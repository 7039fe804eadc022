/*
 * Enters the level component classes in the shared Registry, each under a text name equal to its
 * class name.
 */
#include "level/LevelTypes.h"

#include "level/CompleteOffroad.h"
#include "level/CompleteStatus.h"
#include "level/DownPosition.h"
#include "level/FailedStatus.h"
#include "level/FailedWater.h"
#include "level/GoalPointer.h"
#include "level/LevelAutopilot.h"
#include "level/LevelManager.h"
#include "level/Lift.h"
#include "level/MiniMap.h"
#include "level/MudTrackChecker.h"
#include "level/NewSceneHandler.h"
#include "level/Speedometer.h"
#include "level/TimeParkingHandler.h"
#include "level/Trigger.h"
#include "level/TriggerToFail.h"
#include "level/TrollyConnecterHandler.h"
#include "level/Tutorial.h"
#include "level/TutorialTrigger.h"
#include "level/UIManager.h"
#include "level/UpPosition.h"
#include "level/exittrigger.h"
#include "level/miniCameraScript.h"

namespace th {

// A new level component needs its header above and a line here. The name is a separate string, so
// renaming a class does not change it; the odd spellings "exittrigger" and "miniCameraScript"
// follow their classes exactly. Level and Modes have no line because they are plain structs held
// inside NewSceneHandler, not components. LevelAutopilot has one although it reflects no fields
// and its own Start attaches it from code.
void RegisterLevelTypes() {
    auto& r = Registry::Get();
    r.Add<NewSceneHandler>("NewSceneHandler");
    r.Add<UIManager>("UIManager");
    r.Add<CompleteStatus>("CompleteStatus");
    r.Add<CompleteOffroad>("CompleteOffroad");
    r.Add<FailedStatus>("FailedStatus");
    r.Add<FailedWater>("FailedWater");
    r.Add<TriggerToFail>("TriggerToFail");
    r.Add<TimeParkingHandler>("TimeParkingHandler");
    r.Add<TrollyConnecterHandler>("TrollyConnecterHandler");
    r.Add<Lift>("Lift");
    r.Add<MudTrackChecker>("MudTrackChecker");
    r.Add<UpPosition>("UpPosition");
    r.Add<DownPosition>("DownPosition");
    r.Add<exittrigger>("exittrigger");
    r.Add<Trigger>("Trigger");
    r.Add<LevelManager>("LevelManager");
    r.Add<Tutorial>("Tutorial");
    r.Add<TutorialTrigger>("TutorialTrigger");
    r.Add<LevelAutopilot>("LevelAutopilot");
    r.Add<Speedometer>("Speedometer");
    r.Add<GoalPointer>("GoalPointer");
    r.Add<MiniMap>("MiniMap");
    r.Add<miniCameraScript>("miniCameraScript");
}

}  // namespace th
