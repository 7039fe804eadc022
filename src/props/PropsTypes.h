#pragma once
namespace th {

// Registers the scene props and effects: vehicle and road effects, ambient animals, the small
// cameras and the authoring tools.
void RegisterPropsTypes();

}  // namespace th
