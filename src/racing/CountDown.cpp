#include "racing/CountDown.h"

#include "platform/engine/Time.h"
#include "racing/GameHandler.h"

namespace th {

void CountDown::Start() {
    startTime = Time::time();
}

void CountDown::Update() {
    GameHandler* gh = GameHandler::Instance();
    if (!gh || !gh->isGameStart) return;
    // The clock counts from the launch, not from the scene's start.
    startTime = gh->launchTime;
    if (Text* t = TimerText.get()) t->text = GameHandler::ClockText(Time::time() - startTime);
}

}  // namespace th
