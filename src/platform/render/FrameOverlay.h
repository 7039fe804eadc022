#pragma once
// The frame-time overlay (F3): frame, simulation, physics and draw times with a graph of recent
// frames, and what the renderer drew.
#include <array>

#include "platform/render/DrawStats.h"
#include "platform/render/FrameTimes.h"
#include "platform/render/StageTimes.h"

namespace th {

class FrameOverlay {
public:
    bool visible = false;

    // Records one frame's times (every frame, shown or not, so the graph is ready).
    void Record(const FrameTimes& t);
    // Draws the panel when visible (inside an ImGui frame), in the top right corner below `top`
    // (points; the console's height while it is open).
    void Draw(const StageTimes& stages, const DrawStats& stats, float top = 0);

private:
    static constexpr int kHistory = 120;
    std::array<float, kHistory> frames_{};
    int next_ = 0;
    FrameTimes last_;
};

}  // namespace th
