#pragma once
// Puts made-up input into SDL's event queue, exactly where real input arrives, so tests (and
// scripted demos) go through the same path as a player: the next BeginFrame of the render module
// reads them. Positions are window points, y down.
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Key.h"

namespace th {

class Window;

class SyntheticEvents {
public:
    explicit SyntheticEvents(const Window& window) : window_(window) {}

    void MouseMove(Vec2 p);
    void MouseButton(Vec2 p, bool down);
    // Move, press and release at one point (all read in one frame).
    void Click(Vec2 p);
    void Wheel(float dx, float dy);
    void Key(th::Key key, bool down);
    void Text(const std::string& utf8);
    void Focus(bool gained);
    void Quit();

private:
    const Window& window_;
};

}  // namespace th
