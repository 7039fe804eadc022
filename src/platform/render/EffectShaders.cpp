#include "platform/render/EffectShaders.h"

namespace th::shaders {

// The splat brush: a quad over uRect (clip space: x0, y0, x1, y1) of the splat map, each texel
// the copy's value plus the bumps of up to kBrushBatch stamps, added in their order and clamped
// to 0..1 once (the same as clamping after each, the brushes never taking anything away). A bump
// is a smoothstep from 1 at its centre to exactly 0 at its size in texels, so texels outside the
// stamps' squares keep their value whether the quad covers them or not.
const char* const kBrushVertex = R"(#version 330 core
uniform vec4 uRect;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : 0.0,
                       gl_VertexID >= 2 ? 1.0 : 0.0);
    gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), 0.0, 1.0);
}
)";

const char* const kBrushFragment = R"(#version 330 core
const int kBrushBatch = 16;
uniform sampler2D uCopy;
uniform vec2 uTexels;                // the map's size in texels
uniform int uCount;
uniform vec4 uStamp[kBrushBatch];    // centre (texture coordinates), radius in texels, strength
uniform vec4 uStampColor[kBrushBatch];
out vec4 oColor;
void main() {
    vec4 v = texelFetch(uCopy, ivec2(gl_FragCoord.xy), 0);
    for (int i = 0; i < kBrushBatch; ++i) {
        if (i >= uCount) break;
        float d = length(gl_FragCoord.xy - uStamp[i].xy * uTexels);
        float w = clamp(1.0 - d / max(uStamp[i].z, 1e-3), 0.0, 1.0);
        w = w * w * (3.0 - 2.0 * w);
        v += uStampColor[i] * (w * uStamp[i].w);
    }
    oColor = clamp(v, 0.0, 1.0);
}
)";

}  // namespace th::shaders
