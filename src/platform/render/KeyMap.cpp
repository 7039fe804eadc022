/*
 * Converts both ways between SDL scancodes and Key values, and between keys and SDL's own names.
 * Letters, the digits 1 to 9 and F1 to F12 go by offset from the first of their run, so Key must
 * list those runs unbroken in SDL's order. The remaining keys, 0 apart, come from one pair table
 * that both directions search. Name lookups pass through the scancode functions and so cover the
 * same keys.
 */
#include "platform/render/KeyMap.h"

#include <SDL.h>

namespace th {

namespace {

struct Pair {
    Key key;
    SDL_Scancode code;
};

// A row added here works in both directions. Searches stop at the first match, so keep each key
// and each code unique.
constexpr Pair kPairs[] = {
    {Key::Space, SDL_SCANCODE_SPACE},         {Key::Return, SDL_SCANCODE_RETURN},
    {Key::Escape, SDL_SCANCODE_ESCAPE},       {Key::Tab, SDL_SCANCODE_TAB},
    {Key::Backspace, SDL_SCANCODE_BACKSPACE}, {Key::Delete, SDL_SCANCODE_DELETE},
    {Key::Backquote, SDL_SCANCODE_GRAVE},     {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},           {Key::Left, SDL_SCANCODE_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT},         {Key::LeftShift, SDL_SCANCODE_LSHIFT},
    {Key::RightShift, SDL_SCANCODE_RSHIFT},   {Key::LeftCtrl, SDL_SCANCODE_LCTRL},
    {Key::RightCtrl, SDL_SCANCODE_RCTRL},     {Key::LeftAlt, SDL_SCANCODE_LALT},
    {Key::RightAlt, SDL_SCANCODE_RALT},
};

}  // namespace

// SDL_SCANCODE_C is two past SDL_SCANCODE_A, so it gives Key::A + 2.
Key KeyFromScancode(int sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc == SDL_SCANCODE_0) return Key::Num0;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    for (const Pair& p : kPairs)
        if (p.code == sc) return p.key;
    return Key::Unknown;
}

Key KeyFromName(const std::string& name) {
    if (name.empty()) return Key::Unknown;
    // SDL returns SDL_SCANCODE_UNKNOWN for a name it does not know, which matches no run or row
    // and ends as Key::Unknown.
    return KeyFromScancode(SDL_GetScancodeFromName(name.c_str()));
}

std::string KeyName(Key key) {
    if (key == Key::Unknown) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(ScancodeFromKey(key)));
}

int ScancodeFromKey(Key key) {
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return SDL_SCANCODE_A + (k - static_cast<int>(Key::A));
    if (key == Key::Num0) return SDL_SCANCODE_0;
    if (key >= Key::Num1 && key <= Key::Num9)
        return SDL_SCANCODE_1 + (k - static_cast<int>(Key::Num1));
    if (key >= Key::F1 && key <= Key::F12) return SDL_SCANCODE_F1 + (k - static_cast<int>(Key::F1));
    for (const Pair& p : kPairs)
        if (p.key == key) return p.code;
    return SDL_SCANCODE_UNKNOWN;
}

}  // namespace th
