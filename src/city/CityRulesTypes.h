#pragma once
namespace th {
// Registers the city's scoring, route and rule-checking components.
void RegisterCityRulesTypes();
}  // namespace th
