/*
 * Schedules one delayed load of scene 1 when the component starts.
 */
#include "core/Load.h"

#include "platform/engine/Engine.h"

namespace th {

void Load::Start() {
    Invoke([] { Engine::Get().LoadScene(1); }, kDelaySeconds);
}

}  // namespace th
