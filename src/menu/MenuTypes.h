#pragma once
namespace th {
// Registers the menu's components (MenuHandler, EnergyManager, ProfileHandler, RateUsHandler,
// ActiveSwitch). Safe to call more than once.
void RegisterMenuTypes();
}  // namespace th
