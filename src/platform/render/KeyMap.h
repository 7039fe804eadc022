#pragma once
// Between SDL scancodes and the game's keys.
#include "platform/render/Key.h"

namespace th {

// Key::Unknown for scancodes the game does not use.
Key KeyFromScancode(int scancode);
// 0 (SDL_SCANCODE_UNKNOWN) for Key::Unknown.
int ScancodeFromKey(Key key);

}  // namespace th
