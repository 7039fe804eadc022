#pragma once
namespace th {
// Registers the race's and the matchmaking screen's components and puts the race's shift and
// tachometer hooks into the vehicle package.
void RegisterRacingTypes();
}  // namespace th
