#pragma once
namespace th {
// Registers the garage's components (ShopMenu) and the tween component it animates with.
// Safe to call more than once.
void RegisterGarageTypes();
}  // namespace th
