/*
 * Picks the first enabled Atmosphere the engine finds, or null without an engine or match.
 */
#include "platform/render/Atmosphere.h"

#include "platform/engine/Engine.h"

namespace th {

Atmosphere* Atmosphere::main() {
    if (!Engine::Exists()) return nullptr;
    for (Atmosphere* a : Engine::Get().FindObjectsOfType<Atmosphere>())
        if (a->enabled()) return a;
    return nullptr;
}

}  // namespace th
