#pragma once
namespace th {
// Registers the components of the services folder (ad controller, analytics wrapper, ad panels).
void RegisterServiceTypes();
}  // namespace th
