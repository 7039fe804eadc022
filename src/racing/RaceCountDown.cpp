/*
 * Forwards three moments of the race's opening to the objects that act on them: the timeline's end
 * with the tutorial's start, the tyre animation's stop, and the race start. An absent receiver is
 * skipped.
 */
#include "racing/RaceCountDown.h"

#include "racing/GameHandler.h"
#include "racing/RacingModeTutorial.h"
#include "racing/TimeLineManager.h"

namespace th {

void RaceCountDown::Timeline() {
    if (TimeLineManager* t = TimeLineManager::Instance.get()) t->EndTimeLine();
    if (RacingModeTutorial* t = RacingModeTutorial::Instance.get()) t->PlayTutorial();
}

void RaceCountDown::Tyre() {
    if (TimeLineManager* t = TimeLineManager::Instance.get()) t->DisableTyreAnimation();
}

void RaceCountDown::FinishCountDown() {
    if (GameHandler* gh = GameHandler::Instance()) gh->StartGame();
}

}  // namespace th
