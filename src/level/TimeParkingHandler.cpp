/*
 * Counts down the time of the level being played and writes it to the clock text. Start shows the
 * timer and takes a first step; Update takes one more each frame while driving goes on.
 */
#include "level/TimeParkingHandler.h"

#include "platform/engine/Time.h"

#include <cmath>

#include "audio/VoiceDialogs.h"
#include "core/GameManager.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"

namespace th {

// 75.9 gives "01:15" and a negative time "00:00". Minutes do not roll over into hours: 3600 gives
// "60:00".
std::string TimeParkingHandler::Format(float seconds) {
    if (seconds < 0) seconds = 0;
    int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) about `"0" + std::string`.
    auto two = [](std::string& out, int v) {
        if (v < 10) out += '0';
        out += std::to_string(v);
    };
    std::string text;
    two(text, minutes);
    text += ':';
    two(text, secs);
    return text;
}

// Points into the list so that ClockUpdate's subtraction is kept. A level without an entry gives
// null and has no clock.
float* TimeParkingHandler::Remaining() {
    int level = GameManager::Playing().level;
    if (level < 0 || level >= static_cast<int>(totalLevelTime.size())) return nullptr;
    return &totalLevelTime[static_cast<size_t>(level)];
}

void TimeParkingHandler::Start() {
    if (UIManager* ui = UIManager::instance.get(); ui && ui->TimerforTimeMode)
        ui->TimerforTimeMode->SetActive(true);
    ClockUpdate();
}

void TimeParkingHandler::Update() {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    UIManager* ui = UIManager::instance.get();
    if (nsh && nsh->IsLevelFail) return;
    GameObject* driving = ui ? ui->PanelAt(0) : nullptr;
    if (!driving || !driving->activeInHierarchy()) return;
    ClockUpdate();
}

void TimeParkingHandler::ClockUpdate() {
    float* t = Remaining();
    if (!t) return;
    // Tested before the subtraction: a step that takes 0.01 below zero still shows "00:00", and
    // the following step fails the level.
    if (*t <= 0) {
        if (UIManager* ui = UIManager::instance.get()) ui->FailedWith(UIManager::kTimeOutHint);
        return;
    }
    *t -= Time::deltaTime();
    if (*t < 10 && !timeWarningStarted) {
        timeWarningStarted = true;
        if (timeCountText) timeCountText->color = Color{1, 0, 0, 1};
        // One beep for the warning: the red clock carries it from there.
        VoiceDialogs::Play(9);
    }
    if (timeCountText) timeCountText->text = Format(*t);
}

}  // namespace th
