/*
 * Applies a mode's playable state to its menu entry once, when the entry wakes.
 */
#include "menu/ComingSoon.h"

#include "core/ModeTable.h"

namespace th {

void ComingSoon::Awake() {
    bool playable = ModePlayable(modeIndex);
    if (GameObject* l = label.get()) l->SetActive(!playable);
    if (playable) return;
    for (auto& b : buttons)
        if (Button* btn = b.get()) btn->interactable = false;
}

}  // namespace th
