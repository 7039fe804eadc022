/*
 * Keeps a table of two key slots and one pad button for each driving action, answers whether an
 * action is held, and turns the table into text and back. Changes go through BindKey and
 * BindButton, which run their checks before writing, so a refusal leaves the table untouched.
 * Parse fills an empty table through the same two methods, so loaded text obeys the same rules as
 * a rebinding by the player. The name tables are indexed by enum value and serve both messages and
 * the stored text.
 */
#include "platform/render/DriveBindings.h"

#include <sstream>
#include <vector>

#include "platform/render/Input.h"
#include "platform/render/KeyMap.h"

namespace th {

namespace {

// One entry per DriveAction, in enum order. Format writes these names and Parse compares them
// exactly, so renaming one makes text stored earlier fail to parse.
constexpr const char* kActionNames[] = {"Throttle", "Brake", "Steer Left", "Steer Right",
                                        "Handbrake"};
constexpr const char* kButtonNames[] = {"A",        "B",          "X",          "Y",
                                        "Back",     "Start",      "LB",         "RB",
                                        "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
// Checks the length alone; the order must match GamepadButton too, since names and buttons are
// converted by position.
static_assert(std::size(kButtonNames) == static_cast<size_t>(GamepadButton::Count));

// Gives -1 for Count or any value outside the enum, so callers must test the result before
// indexing.
int Index(DriveAction a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < DriveBindings::kActions ? i : -1;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    // getline yields no last field after a closing separator. "Space||" gives "Space" and "" from
    // the loop, and this adds the third, empty field that Parse counts on.
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

}  // namespace

DriveBindings DriveBindings::Defaults() {
    DriveBindings b;
    b.keys_ = {{{Key::W, Key::Up},
                {Key::S, Key::Down},
                {Key::A, Key::Left},
                {Key::D, Key::Right},
                {Key::Space, Key::Unknown}}};
    b.buttons_ = {GamepadButton::RightShoulder, GamepadButton::LeftShoulder,
                  GamepadButton::DpadLeft, GamepadButton::DpadRight, GamepadButton::South};
    return b;
}

const char* DriveBindings::ActionName(DriveAction a) {
    int i = Index(a);
    return i < 0 ? "" : kActionNames[i];
}

// kNoButton equals Count, so it falls outside the range and gives the empty field used in the
// stored text.
std::string DriveBindings::ButtonName(GamepadButton b) {
    int i = static_cast<int>(b);
    return i >= 0 && i < static_cast<int>(GamepadButton::Count) ? kButtonNames[i] : "";
}

GamepadButton DriveBindings::ButtonFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
        if (name == kButtonNames[i]) return static_cast<GamepadButton>(i);
    return kNoButton;
}

// Each reason is a verb phrase, because BindKey puts it after "is kept for the game: it ".
const char* DriveBindings::Reserved(Key k) {
    switch (k) {
        case Key::Escape:
            return "pauses";
        case Key::F3:
            return "shows the frame times";
        case Key::F11:
            return "switches fullscreen";
        case Key::Backquote:
            return "opens the console";
        default:
            return nullptr;
    }
}

Key DriveBindings::key(DriveAction a, int slot) const {
    int i = Index(a);
    return i < 0 || slot < 0 || slot >= kKeySlots ? Key::Unknown : keys_[i][slot];
}

GamepadButton DriveBindings::button(DriveAction a) const {
    int i = Index(a);
    return i < 0 ? kNoButton : buttons_[i];
}

bool DriveBindings::Held(DriveAction a) const {
    int i = Index(a);
    if (i < 0) return false;
    for (Key k : keys_[i])
        if (k != Key::Unknown && Input::GetKey(k)) return true;
    // The kNoButton test keeps Count, which is no real button, from being passed to Input.
    return buttons_[i] != kNoButton && Input::GetButton(buttons_[i]);
}

bool DriveBindings::BindKey(DriveAction a, int slot, Key k, std::string* why) {
    int i = Index(a);
    if (i < 0 || slot < 0 || slot >= kKeySlots || k == Key::Unknown) {
        if (why) *why = "That key cannot be bound";
        return false;
    }
    if (const char* r = Reserved(k)) {
        if (why) *why = KeyName(k) + " is kept for the game: it " + r;
        return false;
    }
    // The slot being set is skipped, so binding a key where it already sits succeeds. With the
    // defaults, Up into Throttle's slot 1 is accepted, but W there is refused because slot 0 holds
    // it.
    for (int j = 0; j < kActions; ++j)
        for (int s = 0; s < kKeySlots; ++s)
            if (keys_[j][s] == k && !(j == i && s == slot)) {
                if (why) *why = KeyName(k) + " is already bound to " + kActionNames[j];
                return false;
            }
    keys_[i][slot] = k;
    return true;
}

bool DriveBindings::BindButton(DriveAction a, GamepadButton b, std::string* why) {
    int i = Index(a);
    int bi = static_cast<int>(b);
    if (i < 0 || bi < 0 || bi >= static_cast<int>(GamepadButton::Count)) {
        if (why) *why = "That button cannot be bound";
        return false;
    }
    if (b == GamepadButton::Start) {
        if (why) *why = "Start is kept for the game: it pauses";
        return false;
    }
    // An action has a single button, so skipping its own row is enough to let the same button be
    // bound again.
    for (int j = 0; j < kActions; ++j)
        if (j != i && buttons_[j] == b) {
            if (why) *why = ButtonName(b) + " is already bound to " + kActionNames[j];
            return false;
        }
    buttons_[i] = b;
    return true;
}

std::string DriveBindings::Format() const {
    std::string out;
    for (int i = 0; i < kActions; ++i) {
        // Separators go between entries alone: a closing ';' would give Parse an empty entry,
        // which it rejects for lacking '='.
        if (i) out += ';';
        out += std::string(kActionNames[i]) + "=" + KeyName(keys_[i][0]) + "|" +
               KeyName(keys_[i][1]) + "|" + ButtonName(buttons_[i]);
    }
    return out;
}

bool DriveBindings::Parse(const std::string& text, DriveBindings* out, std::string* why) {
    auto fail = [why](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    // Work happens on a local copy, assigned to `out` once everything has passed.
    DriveBindings b;
    b.keys_ = {};
    for (auto& slots : b.keys_)
        slots.fill(Key::Unknown);
    // Zero is a real button, "A", so empty rows must be marked explicitly or they would clash with
    // later binds.
    b.buttons_.fill(kNoButton);
    std::vector<bool> seen(kActions, false);
    for (const std::string& entry : Split(text, ';')) {
        size_t eq = entry.find('=');
        if (eq == std::string::npos) return fail("'" + entry + "' is not Action=key|key|button");
        std::string name = entry.substr(0, eq);
        int i = 0;
        while (i < kActions && name != kActionNames[i])
            ++i;
        if (i == kActions) return fail("no driving action named '" + name + "'");
        if (seen[i]) return fail(name + " is given twice");
        seen[i] = true;
        std::vector<std::string> f = Split(entry.substr(eq + 1), '|');
        // Two keys and a button make three fields, so even an action with nothing bound needs both
        // bars: "Handbrake=||".
        if (f.size() != kKeySlots + 1) return fail(name + ": expected key|key|button");
        auto action = static_cast<DriveAction>(i);
        std::string err;
        for (int s = 0; s < kKeySlots; ++s) {
            if (f[s].empty()) continue;
            Key k = KeyFromName(f[s]);
            if (k == Key::Unknown) return fail(name + ": no key named '" + f[s] + "'");
            // Conflicts are checked against entries read so far: W under both Throttle and Brake
            // fails at whichever comes second.
            if (!b.BindKey(action, s, k, &err)) return fail(err);
        }
        if (!f[kKeySlots].empty()) {
            GamepadButton pad = ButtonFromName(f[kKeySlots]);
            if (pad == kNoButton)
                return fail(name + ": no pad button named '" + f[kKeySlots] + "'");
            if (!b.BindButton(action, pad, &err)) return fail(err);
        }
    }
    // Entries may come in any order, but each action must appear; empty text fails here with
    // "Throttle is missing".
    for (int i = 0; i < kActions; ++i)
        if (!seen[i]) return fail(std::string(kActionNames[i]) + " is missing");
    *out = b;
    return true;
}

}  // namespace th
