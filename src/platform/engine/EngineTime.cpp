// The clocks: game time, real time and frame count as routines and game code read them.
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/EngineInternals.h"

namespace th {

// ---- clocks for routines and game code ----

double RoutineGameTime() {
    return Engine::Get().time().time;
}
double RoutineRealTime() {
    return Engine::Get().time().unscaledTime;
}
long RoutineFrame() {
    return Engine::Get().time().frameCount;
}

float Time::time() {
    auto& t = Engine::Get().time();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().time().unscaledTime);
}
float Time::deltaTime() {
    auto& t = Engine::Get().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().time().fixedDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().time().timeScale;
}
void Time::SetTimeScale(float s) {
    // Negative and NaN stop time; anything above the cap runs at the cap.
    Engine::Get().time().timeScale = s >= 0 ? std::min(s, TimeState::kMaxTimeScale) : 0;
}
long Time::frameCount() {
    return Engine::Get().time().frameCount;
}

}  // namespace th
