#pragma once
namespace th {

// Registers the cross-promotion components (idempotent).
void RegisterPromoTypes();

}  // namespace th
