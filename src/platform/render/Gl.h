#pragma once
// The OpenGL API the renderer draws with. The desktop loads OpenGL 3.3 core through libepoxy;
// the web build has WebGL2, which is OpenGL ES 3.0, from Emscripten. Shaders are written in
// GLSL 3.30 core; ShaderSource() turns one into what the context compiles.
#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace th {

// The first line of every shader the game and the interface library compile.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
#endif

// The shader as the context takes it: on the web its "#version 330 core" line becomes GLSL ES
// 3.00 with the precisions ES requires; on the desktop it is unchanged.
std::string ShaderSource(const char* glsl330);

}  // namespace th
