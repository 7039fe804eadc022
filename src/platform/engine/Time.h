#pragma once
// Game time (scaled by the time scale; a zero scale stops it) and real time. The engine
// advances time in exactly one place, at the start of each frame.
namespace th {

struct TimeState {
    static constexpr float kMaxTimeScale = 100;  // Time::SetTimeScale clamps to it
    double time = 0;                             // game time since start, seconds
    double unscaledTime = 0;                     // real time since start, seconds
    double fixedTime = 0;                        // game time of the last fixed step
    float deltaTime = 0;          // game time of this frame (fixedDeltaTime inside fixed steps)
    float unscaledDeltaTime = 0;  // real time of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // most game time one frame may take, any time scale
    long frameCount = 0;
    bool inFixedStep = false;
};

// Read-only view of the running engine's clock, for game code.
struct Time {
    static float time();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static long frameCount();
    static float realtimeSinceStartup() { return unscaledTime(); }
};

}  // namespace th
