#pragma once
// The on-screen console: an ImGui panel over the top of the screen with the recent output and a
// line to type into. Backquote opens and closes it (Escape closes it too). Lines typed and sent
// with Enter are queued; the owner takes them between frames (TakeLines) and runs them, since a
// command may itself run frames.
#include <deque>
#include <string>
#include <vector>

namespace th {

class DebugConsole {
public:
    bool isOpen() const { return open_; }
    void SetOpen(bool open);
    void Toggle() { SetOpen(!open_); }

    // Adds an output line to the scroll-back (kept to the last kMaxLines).
    void AddLine(const std::string& line);
    const std::deque<std::string>& lines() const { return lines_; }

    // Lines sent since the last call, oldest first.
    std::vector<std::string> TakeLines();
    // What a press of Enter does with the text typed (the ImGui panel calls it too).
    void Submit(const std::string& line);

    // Draws the panel when open (inside an ImGui frame).
    void Draw();
    // How far down the screen the open panel reaches, in points (inside an ImGui frame).
    float Height() const;

    static constexpr size_t kMaxLines = 400;

private:
    bool open_ = false;
    bool focusInput_ = false;
    bool scrollToEnd_ = false;
    char buffer_[512] = {};
    std::deque<std::string> lines_;
    std::vector<std::string> pending_;
    std::vector<std::string> history_;
    int historyAt_ = -1;  // -1: not walking the history
};

}  // namespace th
