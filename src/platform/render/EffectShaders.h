#pragma once
// GLSL 3.30 sources of the effects' own programs (the splat brush). Trails and lens flares draw
// with the particle program.
namespace th::shaders {

extern const char* const kBrushVertex;
extern const char* const kBrushFragment;

}  // namespace th::shaders
