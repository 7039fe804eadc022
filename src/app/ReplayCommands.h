#pragma once
// The console's replay commands:
//   replay save FILE    the run of the level in play (or the last run) as a replay file
//   replay play FILE    loads the recording's level and plays it back as the player's run
// A recording this game refuses (another format version, other content, a level it does not
// have) is a script error.
#include "app/Console.h"

namespace th {
void AddReplayCommands(Console& console, Engine& engine);
}  // namespace th
