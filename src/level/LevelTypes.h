#pragma once
namespace th {
// Registers the components of level play.
void RegisterLevelTypes();
}  // namespace th
