#pragma once
// Registers the drawing components (MeshRenderer, Light, Atmosphere, ParticleSystem) with the
// engine registry, so scene files and the console can use them by name; headless runs need
// them too, to load the same files. Safe to call more than once.
namespace th {

void RegisterRenderTypes();

}  // namespace th
