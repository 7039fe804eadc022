#include "platform/render/EffectShaders.h"

namespace th::shaders {

// The splat brush: a quad over uRect (clip space: x0, y0, x1, y1) of the splat map, each texel
// the copy's value plus the brush's bump, clamped to 0..1. The bump is a smoothstep from 1 at the
// centre to exactly 0 at uSize texels out, so texels outside the brush's square keep their value
// whether the quad covers them or not.
const char* const kBrushVertex = R"(#version 330 core
uniform vec4 uRect;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : 0.0,
                       gl_VertexID >= 2 ? 1.0 : 0.0);
    gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), 0.0, 1.0);
}
)";

const char* const kBrushFragment = R"(#version 330 core
uniform sampler2D uCopy;
uniform vec2 uCoordinate;  // the brush's centre, texture coordinates
uniform vec2 uTexels;      // the map's size in texels
uniform float uSize;       // radius in texels
uniform float uStrength;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec4 before = texelFetch(uCopy, ivec2(gl_FragCoord.xy), 0);
    float d = length(gl_FragCoord.xy - uCoordinate * uTexels);
    float w = clamp(1.0 - d / max(uSize, 1e-3), 0.0, 1.0);
    w = w * w * (3.0 - 2.0 * w);
    oColor = clamp(before + uColor * (w * uStrength), 0.0, 1.0);
}
)";

}  // namespace th::shaders
