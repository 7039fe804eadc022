/*
 * Keeps the console's text and draws it with ImGui. A typed line goes from the input buffer
 * through Submit to three places: the scroll-back, the pending queue that TakeLines empties, and
 * the history that the arrow keys walk. Focus and scrolling are one-shot flags that Draw acts on
 * and clears, so a request made while the panel is closed waits for the next drawing.
 */
#include "platform/render/DebugConsole.h"

#include <imgui.h>

namespace th {

void DebugConsole::SetOpen(bool open) {
    // Only the change from closed to open asks for focus, so opening an open console does not take
    // it again.
    if (open && !open_) focusInput_ = true;
    open_ = open;
}

void DebugConsole::AddLine(const std::string& line) {
    lines_.push_back(line);
    while (lines_.size() > kMaxLines)
        lines_.pop_front();
    scrollToEnd_ = true;
}

std::vector<std::string> DebugConsole::TakeLines() {
    std::vector<std::string> out;
    // The swap empties the queue before the caller runs anything, so a line submitted meanwhile
    // waits for the next call.
    out.swap(pending_);
    return out;
}

void DebugConsole::Submit(const std::string& line) {
    size_t a = line.find_first_not_of(" \t");
    if (a == std::string::npos) return;
    // The text has a non-blank character by now, so the second search succeeds: "  go  " has a = 2
    // and last = 3, which keeps 2 characters.
    std::string trimmed = line.substr(a, line.find_last_not_of(" \t") - a + 1);
    AddLine("> " + trimmed);
    pending_.push_back(trimmed);
    history_.push_back(trimmed);
}

float DebugConsole::Height() const {
    return ImGui::GetIO().DisplaySize.y * 0.4f;
}

void DebugConsole::Draw() {
    if (!open_) return;
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({io.DisplaySize.x, Height()});
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoSavedSettings;
    // ImGui wants End after Begin even when Begin returns false.
    if (!ImGui::Begin("Console", nullptr, flags)) {
        ImGui::End();
        return;
    }
    float inputH = ImGui::GetFrameHeightWithSpacing();
    // A negative height leaves that much room at the bottom, here for the input line.
    ImGui::BeginChild("scrollback", {0, -inputH}, false);
    for (const std::string& l : lines_)
        ImGui::TextUnformatted(l.c_str());
    // Must follow the text, since it scrolls to the current cursor position, by now below the last
    // line.
    if (scrollToEnd_) ImGui::SetScrollHereY(1.0f);
    scrollToEnd_ = false;
    ImGui::EndChild();

    ImGui::PushItemWidth(-1);
    // Focus goes to the next widget submitted, so this has to stand just before InputText.
    if (focusInput_) ImGui::SetKeyboardFocusHere();
    focusInput_ = false;
    // Up and Down walk through the lines sent before.
    auto history = [](ImGuiInputTextCallbackData* data) -> int {
        auto* self = static_cast<DebugConsole*>(data->UserData);
        if (self->history_.empty()) return 0;
        int n = static_cast<int>(self->history_.size());
        int& at = self->historyAt_;
        // With three lines sent, Up goes from -1 to 2, 1, 0 and stays there; Down from 2 returns
        // to -1, which leaves the field empty.
        if (data->EventKey == ImGuiKey_UpArrow) at = at < 0 ? n - 1 : (at > 0 ? at - 1 : 0);
        if (data->EventKey == ImGuiKey_DownArrow) at = at < 0 || at + 1 >= n ? -1 : at + 1;
        data->DeleteChars(0, data->BufTextLen);
        if (at >= 0) data->InsertChars(0, self->history_[static_cast<size_t>(at)].c_str());
        return 0;
    };
    if (ImGui::InputText("##line", buffer_, sizeof buffer_,
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                         history, this)) {
        historyAt_ = -1;
        Submit(buffer_);
        buffer_[0] = 0;
        // Enter ends the editing, so focus is asked for again and the next Draw lets the player
        // type on.
        focusInput_ = true;
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

}  // namespace th
