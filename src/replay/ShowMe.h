#pragma once
// "Show Me" on the failed panel: from the second failure of a level in a session, while the
// saved "ShowMe" setting is on, the button shows; a press pays kPrice coins and lets the
// autopilot drive the level to its goal (ReplayDirector::ShowMe), after which the player retries.
// Offered in the modes the route autopilot wins: not in city driving or free drive.
#include "platform/engine/Registry.h"

namespace th {

class ShowMe : public Component {
public:
    // A fifth of a level's payout (500): a hint, cheaper than the level it helps to win.
    static constexpr int kPrice = 100;

    Handle<GameObject> button;

    // Whether the level in play offers it now.
    static bool Offered();
    void Update() override;
    void Press();

    static void Reflect(Fields<ShowMe>& f) {
        f.field("button", &ShowMe::button).op("Press", &ShowMe::Press);
    }
};

// Registers the replay folder's scene types.
void RegisterReplayTypes();

}  // namespace th
