#pragma once
namespace th {
// Registers the city's component types.
void RegisterCityTypes();
}  // namespace th
