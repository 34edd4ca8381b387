/*
 * Holds the GLSL text of five programs, each a name, a vertex body and a fragment body without a
 * version line, which ShaderProgram::load puts in front. The surface program rebuilds each
 * instance's model matrix from four vertex attributes and passes world position, normal and
 * light-space position on. Its fragment stage tints, applies light and shadow, and blends fog in
 * last so that fog covers the lit colour. In uShading, 1 skips lighting and 2 multiplies in a
 * terrain colour chosen by height and slope. The shadow map is sampled only where the surface
 * faces the light, and points outside it count as lit.
 */
#include "engine/render/Shaders.h"

#include <array>

namespace engine::shaders {

// Literals carry a decimal point everywhere: the ES compiler takes no int-to-float
// conversion.

const ShaderSource kSurface{"surface", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The cofactor matrix is the inverse transpose up to its determinant, which the
    // normalising in the fragment stage takes out but for its sign; it keeps normals upright
    // under uneven scale without an inverse per vertex.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 normalMatrix = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    if (dot(c0, cross(c1, c2)) < 0.0) normalMatrix = -normalMatrix;
    vWorld = world.xyz;
    vNormal = normalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)",
                            R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform int uShading;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

float shadowFactor(vec3 n) {
    if (!uShadows) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uLightDir), 0.0));
    // Four linear-filtered taps half a texel apart: a soft edge at a third of the cost of
    // a 3 x 3 kernel, which matters on a software rasteriser.
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z - bias));
    return lit * 0.25;
}

vec3 terrainColor(vec3 n) {
    float h = vWorld.y;
    float slope = 1.0 - clamp(n.y, 0.0, 1.0);
    // Fine and coarse stripes of tone so a flat field still shows distance and motion.
    float grain = 0.5 + 0.5 * sin(vWorld.x * 0.35) * sin(vWorld.z * 0.35);
    float patches = 0.5 + 0.5 * sin(vWorld.x * 0.043 + 1.7) * sin(vWorld.z * 0.051);
    vec3 grass = mix(vec3(0.27, 0.46, 0.19), vec3(0.40, 0.56, 0.24), patches);
    grass *= 0.92 + 0.08 * grain;
    vec3 sand = vec3(0.76, 0.70, 0.50);
    vec3 rock = vec3(0.47, 0.44, 0.40);
    vec3 snow = vec3(0.94, 0.95, 0.97);
    vec3 c = mix(sand, grass, smoothstep(-3.0, -1.6, h));
    c = mix(c, rock, smoothstep(0.25, 0.5, slope));
    c = mix(c, snow, smoothstep(28.0, 36.0, h) * (1.0 - smoothstep(0.5, 0.7, slope)));
    return c;
}

void main() {
    vec4 base = vColor;
    if (uHasTexture) base *= texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color = base.rgb;
    if (uShading == 2) color *= terrainColor(n);
    if (uShading != 1) {
        float diffuse = max(dot(n, -uLightDir), 0.0);
        if (diffuse > 0.0) diffuse *= shadowFactor(n);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = color * (ambient + uLightColor * diffuse);
    }
    float distance = length(vWorld - uCameraPos);
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)"};

// Draws geometry from the light's point of view with the same uLightViewProj transform the surface
// program uses for vLight; the two must agree, or shadows shift away from their casters. The
// attribute locations match the surface program's, so one vertex layout can feed both, and those
// not needed for depth are left out. The constant colour carries no information: the rasterised
// depth is the result.
const ShaderSource kDepth{"depth", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)",
                          R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)"};

// Needs no vertex buffer, just a draw of three vertices: numbers 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3), a triangle that covers the whole -1 to 1 square. Subtracting the
// unprojected near point from the far one gives the view ray whatever the camera position. The
// depth of 0.999999 sits just inside the far plane, so the sky isn't clipped and stays behind
// nearly everything. Below the horizon the ground colour is reached in full at up = -0.25; above
// it, pow sees only non-negative values, as GLSL requires.
const ShaderSource kSky{"sky", R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    // One triangle over the whole screen, from the vertex number alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
    vDirection = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)",
                        R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float up = normalize(vDirection).y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.6)) : mix(uHorizon, uGround, min(-up * 4.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)"};

// Maps positions in uScreen's units to clip space: on an 800 x 600 screen, (0, 0) goes to (-1,
// -1), (400, 300) to the centre and (800, 600) to (1, 1). No axis is flipped here, so vertices
// must arrive with y growing upwards. With uCoverage set, the texture scales only the alpha and
// the text keeps its vertex colour; otherwise all four channels are multiplied, so a white texture
// gives plain coloured boxes.
const ShaderSource kUi{"ui", R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)",
                       R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    // A glyph atlas holds coverage in its red channel.
    fragColor = uCoverage ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)"};

// Plain instance colour with no texture, light, shadow or fog, so uViewProj is the only uniform to
// set. Position, model matrix and colour sit at the surface program's locations, which lets the
// same vertex arrays and instance data be drawn with either program; a change to one layout must
// be made in the other as well.
const ShaderSource kFlat{"flat", R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)",
                         R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)"};

// A new program must be added to this list by hand and the array size raised with it. The static
// array is filled on the first call and lives until the program ends, so the returned span stays
// valid.
std::span<const ShaderSource> all() {
    static const std::array<ShaderSource, 5> list{kSurface, kDepth, kSky, kUi, kFlat};
    return list;
}

}  // namespace engine::shaders
