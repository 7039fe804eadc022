#pragma once
namespace th {
// Registers the components of the core folder (app-wide manager and start-up).
void RegisterCoreTypes();
}  // namespace th
