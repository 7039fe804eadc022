#pragma once
// Console commands that reach into game and platform parts beyond the engine (pointer clicks,
// selection, driving). Kept apart from the console core so that it stays engine-only.
#include "app/Console.h"

namespace th {
void AddAppCommands(Console& console, Engine& engine);
}  // namespace th
