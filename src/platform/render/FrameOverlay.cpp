/*
 * Keeps the last 120 frame lengths in a ring and shows them, with the newest timings and the
 * renderer's counts, in a small ImGui panel. Record overwrites the oldest slot and moves next_ on,
 * so next_ is the oldest entry, which Draw passes to the plot as its starting offset. Hiding the
 * panel loses no history, because Draw changes none of this state.
 */
#include "platform/render/FrameOverlay.h"

#include <imgui.h>

#include <algorithm>

namespace th {

void FrameOverlay::Record(const FrameTimes& t) {
    last_ = t;
    // An unmeasured frame (-1) is stored as 0, so the graph never holds a negative length.
    frames_[static_cast<size_t>(next_)] = std::max(0.0f, t.frameMs);
    next_ = (next_ + 1) % kHistory;
}

void FrameOverlay::Draw(const StageTimes& st, const DrawStats& stats, float top) {
    if (!visible) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({io.DisplaySize.x - 10, top + 10}, ImGuiCond_Always, {1, 0});
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoInputs;
    if (!ImGui::Begin("Frame times", nullptr, flags)) {
        // ImGui wants End() after every Begin(), even one that returned false.
        ImGui::End();
        return;
    }
    auto ms = [](const char* label, float v) {
        if (v < 0)
            ImGui::Text("%-11s      -", label);
        else
            ImGui::Text("%-11s %6.2f ms", label, static_cast<double>(v));
    };
    float fps = last_.frameMs > 0 ? 1000.0f / last_.frameMs : 0;
    ImGui::Text("%.0f fps", static_cast<double>(fps));
    ms("frame", last_.frameMs);
    ms("simulation", last_.simulationMs);
    ms("physics", last_.physicsMs);
    ms("draw", last_.drawMs);
    ImGui::Separator();
    ms("  scene", st.scene);
    ms("  interface", st.ui + st.submit);
    ms("  present", st.present);
    ms("input", st.events);
    float worst = *std::max_element(frames_.begin(), frames_.end());
    // The scale tops out at 20 ms or 10% above the worst frame, whichever is larger: a worst of 50
    // gives 55, a worst of 10 keeps 20.
    ImGui::PlotLines("##frames", frames_.data(), kHistory, next_, nullptr, 0,
                     std::max(20.0f, worst * 1.1f), {220, 50});
    ImGui::Text("%d meshes, %d shadow casters", stats.meshes, stats.shadowCasters);
    ImGui::Text("%d particles, %d draw calls", stats.particles, stats.drawCalls);
    ImGui::Text("%d triangles, %d state changes", stats.triangles, stats.stateChanges);
    ImGui::End();
}

}  // namespace th
