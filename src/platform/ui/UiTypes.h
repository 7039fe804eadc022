#pragma once
// Registers the interface components with the engine registry, so scene files and the console
// can use them by name. Safe to call more than once.
namespace th {

void RegisterUiTypes();

}  // namespace th
