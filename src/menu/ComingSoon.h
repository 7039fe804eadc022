#pragma once
// A menu entry of a mode that cannot be played yet (the mode table's `playable` switch): its
// "coming soon" label shows and its buttons stop taking presses, so the entry leads nowhere
// rather than to a screen without a way back. For a playable mode it hides the label and
// changes nothing else.
#include <vector>

#include "platform/engine/Registry.h"
#include "platform/ui/Button.h"

namespace th {

class ComingSoon : public Component {
public:
    int modeIndex = 0;  // 0..6, or kRaceEntry (-1) for the drag race
    Handle<GameObject> label;
    std::vector<Handle<Button>> buttons;

    void Awake() override;

    static void Reflect(Fields<ComingSoon>& f) {
        f.field("modeIndex", &ComingSoon::modeIndex)
            .field("label", &ComingSoon::label)
            .field("buttons", &ComingSoon::buttons);
    }
};

}  // namespace th
