#pragma once
// Puts made-up input into SDL's event queue, exactly where real input arrives, so tests (and
// scripted demos) go through the same path as a player: the next BeginFrame of the render module
// reads them. Positions are window points, y down; fingers are placed as SDL places them, as
// fractions of the window.
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Key.h"

namespace th {

class Window;

class SyntheticEvents {
public:
    explicit SyntheticEvents(const Window& window) : window_(window) {}

    // The touch device and the sensor that made-up fingers and readings come from.
    static constexpr long long kTouchId = 0x7468;
    static constexpr int kAccelerometerId = -0x7468;

    void MouseMove(Vec2 p);
    void MouseButton(Vec2 p, bool down);
    // Move, press and release at one point (all read in one frame).
    void Click(Vec2 p);
    void Wheel(float dx, float dy);
    void Key(th::Key key, bool down);
    void Text(const std::string& utf8);
    void Focus(bool gained);
    enum class FingerAction { Down, Move, Up };
    void Finger(FingerAction action, long long finger, Vec2 fraction);
    // An accelerometer reading, m/s² in the device's axes.
    void Accelerometer(Vec3 reading);
    void Quit();

private:
    const Window& window_;
};

}  // namespace th
