#pragma once
// Between SDL scancodes and the game's keys.
#include <string>

#include "platform/render/Key.h"

namespace th {

// Key::Unknown for scancodes the game does not use.
Key KeyFromScancode(int scancode);
// A key by its name as SDL spells it, any case ("w", "Space", "Escape", "Up"); Key::Unknown for
// a name it does not know or a key the game does not use.
Key KeyFromName(const std::string& name);
// The key's name as SDL spells it ("W", "Space", "Up", "Left Shift"); "" for Key::Unknown.
std::string KeyName(Key key);
// 0 (SDL_SCANCODE_UNKNOWN) for Key::Unknown.
int ScancodeFromKey(Key key);

}  // namespace th
