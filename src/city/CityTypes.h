#pragma once
namespace th {
// Registers the city's component types: the intro, the rules, the route and the autopilot.
void RegisterCityTypes();
}  // namespace th
