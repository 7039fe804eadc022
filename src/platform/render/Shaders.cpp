/*
 * Holds the renderer's GLSL programs as raw strings, in vertex and fragment pairs joined by
 * matching out and in names, so a varying must be changed in both halves. The depth pair fills the
 * sun's shadow map, and the lit pair projects each pixel with the same light matrix and compares
 * against that map. The lit fragment source is built several times under different macros. GLSL
 * wants #version first, so those defines have to follow that line, and SHADOW_TAPS must be among
 * them because GLSL does not read an undefined name in #if as 0. The sky and particle pairs write
 * their colours without the linear-light conversion.
 */
#include "platform/render/Shaders.h"

namespace th::shaders {

// Surfaces: sun (diffuse and a highlight) with filtered shadows, sky/ground ambient, the point and
// spot lights that reach the surface, distance fog; a deformable ground's splat map as ruts.
// Material colours and textures arrive as authored (sRGB) and are made linear; model vertex
// colours are linear already. Lighting happens in linear light, the result goes out as sRGB.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aSurface;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform int uWorldUv;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vUvSurface;  // texture coordinates, then the surface figures: one slot instead of two
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vec2 uv;
    if (uWorldUv != 0)
        uv = abs(vNormal.y) > 0.7 ? vec2(0.02)
            : vec2(abs(vNormal.x) > abs(vNormal.z) ? world.z : world.x, world.y) / uTexST.xy + uTexST.zw;
    else
        uv = aUv * uTexST.xy + uTexST.zw;
    vUvSurface = vec4(uv, aSurface);
    gl_Position = uViewProj * world;
}
)";

// A negative vSurface.y means the mesh has no smoothness of its own: uSmoothness is used and the
// rim is dropped. vSurface.x blends towards a glow that ignores the lights. kMaxPointLights must
// equal the renderer's constant, and mask bit i belongs to array slot i. With range 10, w is 0.01;
// at distance 5 fade is 1 - 25 x 0.01 = 0.75, so the light keeps 0.75² / 26, about 0.022. SPLAT
// undoes uTexST to get back to 0..1, which fits only coordinates kLitVertex made from aUv and
// needs a scale without zeros. Fog is mixed after the sRGB step, so its colour is sRGB too.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vUvSurface;
in vec4 vColor;
uniform vec4 uColor;
uniform float uTime;
uniform sampler2D uTex;
uniform int uWorldUv;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
uniform sampler2DShadow uShadow;
uniform int uShadowsOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uSmoothness;
uniform int uUnlit;
// The program is built for each kind of surface (TEXTURED, and WATER for a textured see-through
// one) and each kind of lighting below; a draw uses the build it needs.
// Point and spot lights, in the program built with POINT_LIGHTS (the renderer draws with it only
// what a light reaches, and with SPLAT only a deformable surface: the software rasteriser pays
// for the code of a branch it never takes): the view's
// nearest ones; a draw uses those in uPointMask, up to uPointCount. Position and 1 / range²;
// linear colour × intensity and the cone's slope; the spot's direction and the cone's offset:
// the light's share at a point is clamp(cos(angle off its axis) × slope + offset, 0, 1), 0 and 1
// for a point light.
#ifdef POINT_LIGHTS
const int kMaxPointLights = 8;
uniform int uPointCount;
uniform int uPointMask;
uniform vec4 uPointPos[kMaxPointLights];
uniform vec4 uPointColor[kMaxPointLights];
uniform vec4 uPointDir[kMaxPointLights];
#endif
// A deformable surface, in the program built with SPLAT: the splat map's red channel over the
// face's own 0..1 coordinates.
uniform sampler2D uSplat;
uniform float uSplatTexel;
uniform vec4 uTexST;
out vec4 oColor;

// The sun's view of this point, pushed out along the surface normal so that a surface does not
// shadow itself. Worked out here rather than passed from the vertices: every value passed costs
// the rasteriser set-up work per triangle on the drawing thread. The map holds what stands
// still and what moves together; each lookup compares four texels and blends them (the
// sampler's linear filter), so four lookups half a texel apart soften the edge over three
// texels, and one (SHADOW_TAPS 1) over two.
float Shadow() {
    vec3 p = (uLightViewProj * vec4(vWorld + normalize(vNormal) * uNormalBias, 1.0)).xyz * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float z = p.z - 0.0005;
#if SHADOW_TAPS == 1
    return texture(uShadow, vec3(p.xy, z));
#else
    float h = 0.5 * uShadowTexel;
    return 0.25 * (texture(uShadow, vec3(p.x - h, p.y - h, z)) + texture(uShadow, vec3(p.x + h, p.y - h, z)) +
                   texture(uShadow, vec3(p.x - h, p.y + h, z)) + texture(uShadow, vec3(p.x + h, p.y + h, z)));
#endif
}

#ifdef POINT_LIGHTS
// What the point and spot lights add at this point: one bounded loop, no pass per light. Each
// light's brightness falls with the square of the distance and fades out at its range.
vec3 PointLights(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < kMaxPointLights; ++i) {
        if (i >= uPointCount) break;
        if ((uPointMask & (1 << i)) == 0) continue;
        vec3 d = uPointPos[i].xyz - vWorld;
        float d2 = dot(d, d);
        float fade = 1.0 - d2 * uPointPos[i].w;
        if (fade <= 0.0) continue;
        vec3 l = d * inversesqrt(max(d2, 1e-6));
        float ndl = dot(n, l);
        if (ndl <= 0.0) continue;
        float cone = clamp(dot(-l, uPointDir[i].xyz) * uPointColor[i].w + uPointDir[i].w, 0.0, 1.0);
        sum += uPointColor[i].rgb * (ndl * cone * fade * fade / (1.0 + d2));
    }
    return sum;
}
#endif

void main() {
    vec2 vUv = vUvSurface.xy;
    vec2 vSurface = vUvSurface.zw;
    vec4 base = uColor;
#ifdef TEXTURED
    {
        vec4 t = texture(uTex, vUv);
#ifdef WATER
        // Two layers drifting apart make the surface move.
        t = mix(t, texture(uTex, vUv * 1.37 + vec2(uTime * 0.031, -uTime * 0.023)), 0.5);
        t.rgb *= 0.9 + 0.2 * texture(uTex, vUv * 0.61 - vec2(uTime * 0.017, uTime * 0.011)).g;
#else
        if (uWorldUv == 0) {
            // A slow variation across the world hides the tiling: the same texture, seen from
            // far above, against its own average colour.
            vec3 avg = textureLod(uTex, vec2(0.5), 12.0).rgb + 0.02;
            vec3 macro = texture(uTex, vWorld.xz * 0.021 + vec2(0.37, 0.11)).rgb + 0.02;
            t.rgb *= clamp(mix(vec3(1.0), macro / avg, 0.45), 0.7, 1.3);
        }
#endif
        base *= t;
    }
#endif
    vec3 tint = pow(base.rgb, vec3(2.2));
    vec3 albedo = vColor.rgb * mix(vec3(1.0), tint, vColor.a);
    float smoothness = vSurface.y < 0.0 ? uSmoothness : vSurface.y;
    vec3 n = normalize(vNormal);
#ifdef SPLAT
    {
        // Ruts: where the splat map is painted the ground is pressed down, wet and dark, and the
        // rut's sides (the map's slope) lean the normal, so its edges catch the light.
        vec2 suv = (vUv - uTexST.zw) / uTexST.xy;
        float s = texture(uSplat, suv).r;
        float sx = texture(uSplat, suv + vec2(uSplatTexel, 0.0)).r - s;
        float sz = texture(uSplat, suv + vec2(0.0, uSplatTexel)).r - s;
        albedo *= 1.0 - 0.75 * s;
        n = normalize(n + vec3(sx, 0.0, -sz) * 6.0);
    }
#endif
    vec3 lit;
    if (uUnlit != 0) {
        lit = albedo;
    } else {
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float shade = 1.0;
        if (uShadowsOn != 0 && ndl > 0.0) shade = mix(1.0, Shadow(), uShadowStrength);
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 h = normalize(l + v);
        float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, smoothness)) * smoothness * 0.6;
        // A little sky reflection at grazing angles makes paint and glass read as shiny (models
        // only: on wide flat ground it would tint the distance).
        float rim = vSurface.y < 0.0 ? 0.0 : pow(1.0 - max(dot(n, v), 0.0), 4.0) * smoothness * 0.35;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        vec3 light = ambient + uLightColor * ndl * shade;
#ifdef POINT_LIGHTS
        light += PointLights(n);
#endif
        lit = albedo * light + uLightColor * highlight * shade * ndl + uSkyAmbient * rim;
        lit = mix(lit, albedo * 1.4 + 0.05, vSurface.x);
    }
    vec3 c = pow(lit, vec3(1.0 / 2.2));
    if (uFogOn != 0) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    oColor = vec4(c, base.a);
}
)";

// Projects a caster into the sun's map. The matrix given here must be the one the lit program gets
// as uLightViewProj: Shadow() repeats this projection, scales it by 0.5 and adds 0.5 to reach
// texture and depth range, then compares. A different matrix would shift the shadows away from
// their casters. Only the position at location 0 is read, the same slot as in kLitVertex, so one
// mesh layout serves both programs.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// The body is empty because the rasteriser writes the depth by itself. No colour output is
// declared, so the pass needs no colour attachment.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle covering the screen; each pixel looks up the sky along its view ray.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    vec3 c;
    if (dir.y >= 0.0)
        c = mix(uHorizon, uTop, pow(dir.y, 0.55));
    else
        c = mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, -uSunDir), 0.0);
    c += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.15);
    oColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space, already turned into corners, so there is no model matrix. The
// shape number travels in aUvShape.z and is interpolated like the coordinates, so the corners of
// one triangle must carry the same number; otherwise the shape would change partway across it.
// vWorld is passed on for the fog distance.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUvShape;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUvShape;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUvShape = aUvShape;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The shape tests sit halfway between the whole numbers, so small interpolation errors cannot pick
// the wrong one. A puff is solid up to r = 0.3, half transparent at 0.65 and gone at 1. In the
// corners of the square r reaches about 1.41: smoothstep clamps there by itself, while the glow
// needs the min, or (1 - r)² would grow again. The glow's factor is 1.6 at its centre, so alpha
// may exceed 1 before the framebuffer takes it. Fog changes the colour but not the alpha, which
// keeps the soft edge. Almost invisible pixels are discarded and so write neither colour nor
// depth.
const char* const kParticleFragment = R"(#version 330 core
in vec3 vUvShape;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;
void main() {
    // Shapes: 0 a soft round puff, 1 a hard square (confetti, trails), 2 a glow (lens flares):
    // a bright core fading to nothing at the edge.
    float a = 1.0;
    if (vUvShape.z < 0.5) {
        float r = length(vUvShape.xy * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.3, 1.0, r);
    } else if (vUvShape.z > 1.5) {
        float r = min(length(vUvShape.xy * 2.0 - 1.0), 1.0);
        a = (1.0 - r) * (1.0 - r) * (0.6 + 0.4 * exp(-r * 12.0) * 2.5);
    }
    vec4 c = vec4(vColor.rgb, vColor.a * a);
    if (c.a < 0.01) discard;
    if (uFogOn != 0) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    oColor = c;
}
)";

}  // namespace th::shaders
