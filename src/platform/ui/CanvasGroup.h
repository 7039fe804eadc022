#pragma once
// Fades and gates a whole subtree of widgets at once: a panel's alpha, whether its controls
// respond, and whether the pointer can hit anything in it. A disabled group has no effect.
#include "platform/engine/Registry.h"

namespace th {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // false turns off every Selectable below
    bool blocksRaycasts = true;  // false lets the pointer pass through the whole subtree

    static void Reflect(Fields<CanvasGroup>& f) {
        f.field("alpha", &CanvasGroup::alpha);
        f.field("interactable", &CanvasGroup::interactable);
        f.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

// The product of the alphas (each taken as 0..1) of the enabled groups on `go` and above it.
float EffectiveAlpha(const GameObject& go);
// False when an enabled group on `go` or above it has interactable off.
bool GroupsAllowInteraction(const GameObject& go);

}  // namespace th
