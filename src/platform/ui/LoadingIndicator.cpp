/*
 * Matches each direct child's active flag to the pending scene switch, calling SetActive only on a
 * difference.
 */
#include "platform/ui/LoadingIndicator.h"

#include "platform/engine/Engine.h"

namespace th {

void LoadingIndicator::Refresh() {
    bool loading = Engine::Exists() && Engine::Get().sceneSwitchPending();
    for (auto& child : gameObject()->children())
        if (child->activeSelf() != loading) child->SetActive(loading);
}

}  // namespace th
