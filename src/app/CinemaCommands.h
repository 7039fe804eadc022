#pragma once
// Console commands for cut-scenes:
//   timeline skip | stop : the playing timeline (the first of an active object); skip is the
//                          cut-scene's skip button. Prints "timeline: <skip|stop> <object name>".
//   timeline play        : the first timeline of an active object, from its start.
#include "app/Console.h"
#include "platform/engine/Engine.h"

namespace th {

void AddCinemaCommands(Console& console, Engine& engine);

}  // namespace th
