/*
 * Fills in SDL events by hand and pushes them onto SDL's queue, which keeps its own copy, so a
 * local event is enough. Nothing is remembered between calls: events arrive in the order the
 * methods are called, and a button, key or finger put down stays down until the matching call
 * lifts it. Input that belongs to a window carries the id of the one given at construction.
 */
#include "platform/render/SyntheticEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/KeyMap.h"
#include "platform/render/Window.h"

namespace th {

void SyntheticEvents::MouseMove(Vec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_.id();
    // The fraction is dropped, not rounded: 10.9 becomes 10.
    e.motion.x = static_cast<Sint32>(p.x);
    e.motion.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

void SyntheticEvents::MouseButton(Vec2 p, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window_.id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
}

// The move comes first so that the pointer is already at the point when the press is read.
void SyntheticEvents::Click(Vec2 p) {
    MouseMove(p);
    MouseButton(p, true);
    MouseButton(p, false);
}

void SyntheticEvents::Wheel(float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = window_.id();
    // The whole-number fields lose the fraction, the precise ones keep it: a scroll of 0.5 gives x
    // = 0 and preciseX = 0.5.
    e.wheel.x = static_cast<Sint32>(dx);
    e.wheel.y = static_cast<Sint32>(dy);
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Key(th::Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window_.id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    auto sc = static_cast<SDL_Scancode>(ScancodeFromKey(key));
    e.key.keysym.scancode = sc;
    // The symbol follows from the scancode through the current keyboard layout, so the two agree.
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    SDL_PushEvent(&e);
}

void SyntheticEvents::Text(const std::string& utf8) {
    // SDL carries at most 31 bytes per event; split between code points like a keyboard would.
    size_t at = 0;
    while (at < utf8.size()) {
        size_t n = std::min(utf8.size() - at, sizeof(SDL_TextInputEvent::text) - 1);
        // Steps back while the next chunk would begin with a continuation byte. With 20 two-byte
        // letters, 31 bytes would split the 16th, so 30 go out first and 10 after.
        while (at + n < utf8.size() && (static_cast<unsigned char>(utf8[at + n]) & 0xC0) == 0x80)
            --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_.id();
        // At most 31 of the 32 bytes are written, so the zero fill above ends the string.
        std::memcpy(e.text.text, utf8.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

void SyntheticEvents::Focus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_.id();
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Finger(FingerAction action, long long finger, Vec2 fraction) {
    SDL_Event e{};
    e.type = action == FingerAction::Down   ? SDL_FINGERDOWN
             : action == FingerAction::Move ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
    e.tfinger.touchId = kTouchId;
    e.tfinger.fingerId = finger;
    e.tfinger.x = fraction.x;
    e.tfinger.y = fraction.y;
    e.tfinger.pressure = action == FingerAction::Up ? 0.0f : 1.0f;
    e.tfinger.windowID = window_.id();
    SDL_PushEvent(&e);
}

void SyntheticEvents::Accelerometer(Vec3 reading) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = kAccelerometerId;
    e.sensor.data[0] = reading.x;
    e.sensor.data[1] = reading.y;
    e.sensor.data[2] = reading.z;
    SDL_PushEvent(&e);
}

void SyntheticEvents::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace th
