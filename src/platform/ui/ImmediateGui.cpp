/*
 * Keeps the picture list and the pointer in one process-wide state, built on first use; pointer
 * movement adds up until NewFrame zeroes it, so NewFrame belongs before a frame's Set calls.
 */
#include "platform/ui/ImmediateGui.h"

#include "platform/engine/Time.h"

namespace th {

namespace {
struct GuiState {
    std::vector<GuiPicture> pictures;
    long frame = -1;
    Vec2 screen{1920, 1080};
    Vec2 pointer, delta;
    bool held = false;
    bool placed = false;
};
GuiState& State() {
    static GuiState s;
    return s;
}
}  // namespace

void ImmediateGui::DrawTexture(const Rect& screen, const std::string& texture, Color tint) {
    GuiState& s = State();
    long now = Time::frameCount();
    if (now != s.frame) {
        s.pictures.clear();
        s.frame = now;
    }
    s.pictures.push_back({screen, texture, tint});
}

const std::vector<GuiPicture>& ImmediateGui::pictures() {
    return State().pictures;
}

long ImmediateGui::frame() {
    return State().frame;
}

Vec2 ImmediateGui::screenSize() {
    return State().screen;
}

void ImmediateGui::SetScreenSize(Vec2 size) {
    State().screen = size;
}

void ImmediateGui::Clear() {
    State().pictures.clear();
    State().frame = -1;
}

bool ScreenPointer::held() {
    return State().held;
}

Vec2 ScreenPointer::position() {
    return State().pointer;
}

Vec2 ScreenPointer::delta() {
    return State().delta;
}

float ScreenPointer::Axis(const std::string& name) {
    if (name == "Mouse X") return State().delta.x * 0.1f;
    // Screen y grows downwards, hence the minus: 20 pixels up is a delta.y of -20 and reads as 2.
    if (name == "Mouse Y") return -State().delta.y * 0.1f;
    return 0;
}

void ScreenPointer::NewFrame() {
    State().delta = {};
}

void ScreenPointer::Set(Vec2 position, bool held) {
    GuiState& s = State();
    // The first position has nothing to be measured from, so it adds no movement; after that, Set
    // at x 100, 110 and 125 within one frame gives a delta of 25.
    if (s.placed) s.delta = s.delta + (position - s.pointer);
    s.placed = true;
    s.pointer = position;
    s.held = held;
}

}  // namespace th
