/*
 * Combines the CanvasGroups on an object and its ancestors by walking up the parents.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

namespace th {

float EffectiveAlpha(const GameObject& go) {
    // Alphas multiply, so 0.5 on a panel inside a 0.5 group gives 0.25; NaN counts as 0.
    float a = 1;
    for (const GameObject* g = &go; g; g = g->parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled()) a *= std::isnan(cg->alpha) ? 0 : Clamp01(cg->alpha);
    return a;
}

bool GroupsAllowInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled() && !cg->interactable) return false;
    return true;
}

}  // namespace th
