#pragma once
// The driving keys and gamepad buttons, which the player may rebind: two keys and one pad button
// for each action. Input reads its axes through the bindings in force (Input::SetBindings). The
// gamepad's sticks and triggers are not rebindable; they always drive as Input.h says.
//
// A key or button drives one action at most: binding one that another action (or the other slot
// of the same action) already has is refused, and so are the keys and buttons the game keeps for
// itself (Escape and the pad's Start pause, F3, F11 and the backquote). Refusals leave the
// bindings as they were and say why.
//
// As text (the saved game keeps it): one entry per action, "Throttle=W|Up|RB;Brake=S|Down|LB;...",
// keys as SDL names them, an empty field where nothing is bound.
#include <array>
#include <string>

#include "platform/render/Gamepad.h"
#include "platform/render/Key.h"

namespace th {

enum class DriveAction { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Count };

class DriveBindings {
public:
    static constexpr int kActions = static_cast<int>(DriveAction::Count);
    static constexpr int kKeySlots = 2;
    static constexpr GamepadButton kNoButton = GamepadButton::Count;

    // W / Up, S / Down, A / Left, D / Right, Space; RB, LB, D-pad left and right, A.
    static DriveBindings Defaults();

    Key key(DriveAction a, int slot) const;
    GamepadButton button(DriveAction a) const;
    bool Held(DriveAction a) const;  // any of its keys or its button is down (reads Input)

    bool BindKey(DriveAction a, int slot, Key k, std::string* why);
    bool BindButton(DriveAction a, GamepadButton b, std::string* why);

    std::string Format() const;
    // False with the reason for text that is not a full, valid set (out is unchanged then).
    static bool Parse(const std::string& text, DriveBindings* out, std::string* why);

    bool operator==(const DriveBindings&) const = default;

    // "Throttle", "Brake", "Steer Left", "Steer Right", "Handbrake".
    static const char* ActionName(DriveAction a);
    // The pad's button names as shown and stored: "A", "B", "X", "Y", "Back", "Start", "LB",
    // "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"; "" for none.
    static std::string ButtonName(GamepadButton b);
    static GamepadButton ButtonFromName(const std::string& name);  // kNoButton when unknown

private:
    // Why the game keeps `k` for itself, or null.
    static const char* Reserved(Key k);
    std::array<std::array<Key, kKeySlots>, kActions> keys_{};
    std::array<GamepadButton, kActions> buttons_{};
};

}  // namespace th
