#include "platform/render/GlShaders.h"

#include <stdexcept>

namespace fs::gl {
namespace {

const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
// Per instance: model matrix, normal matrix, tint.
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iTint;
uniform mat4 uView, uProj;
uniform vec4 uClipPlane;  // world plane; points with a negative distance are cut away when clipping is on
out vec3 vNormal; out vec2 vUV; out vec3 vWorld; out vec4 vTint;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUV = aUV;
  vTint = iTint;
  gl_ClipDistance[0] = dot(world.xyz, uClipPlane.xyz) + uClipPlane.w;
  gl_Position = uProj * uView * world;
}
)";

const char* kSurfaceFragment = R"(
in vec3 vNormal; in vec2 vUV; in vec3 vWorld; in vec4 vTint;
out vec4 outColor;
uniform vec4 uColor;
uniform sampler2D uMainTex; uniform bool uHasMainTex;
uniform vec3 uCameraPos;
uniform vec3 uLightDir; uniform vec3 uLightColor;
uniform float uGlossiness; uniform float uMetallic;
uniform vec4 uClipPlane; uniform bool uClipEnabled;
uniform vec3 uAmbient;
#ifdef CAMO
uniform sampler2D uPattern; uniform bool uHasPattern;
uniform vec4 uBlackTint, uRedTint, uGreenTint, uBlueTint;
#endif

#ifdef PHYSICAL
const float PI = 3.14159265;
uniform samplerCube uSpecularEnv; uniform float uSpecularLevels;
uniform vec3 uIrradiance[9];
uniform sampler2D uBrdfLut;
uniform float uEnvIntensity, uExposure;
uniform sampler2D uDetail; uniform bool uHasDetail; uniform float uDetailScale;
uniform sampler2DShadow uShadowMap; uniform bool uShadowsOn; uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel; uniform float uShadowNormalBias;

vec3 ToLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 ToSrgb(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
// A filmic curve (a fit of the ACES reference): soft shoulder, slight toe, white near 10.
vec3 ToneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

vec3 Irradiance(vec3 n) {
  return max(uIrradiance[0] * 0.282095
    + uIrradiance[1] * 0.488603 * n.y + uIrradiance[2] * 0.488603 * n.z + uIrradiance[3] * 0.488603 * n.x
    + uIrradiance[4] * 1.092548 * n.x * n.y + uIrradiance[5] * 1.092548 * n.y * n.z
    + uIrradiance[6] * 0.315392 * (3.0 * n.z * n.z - 1.0) + uIrradiance[7] * 1.092548 * n.x * n.z
    + uIrradiance[8] * 0.546274 * (n.x * n.x - n.y * n.y), vec3(0.0));
}

// Four bilinear comparisons a texel apart: a soft 4 x 4 texel edge.
float Shadow(vec3 world, vec3 n) {
  if (!uShadowsOn) return 1.0;
  vec4 s = uShadowMatrix * vec4(world + n * uShadowNormalBias, 1.0);
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  vec2 d = uShadowTexel;
  return 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), s.z))
               + texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), s.z)) + texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), s.z)));
}

// The detail map's normal (rgb) in a frame built from screen derivatives, so meshes need no tangents.
vec3 DetailNormal(vec3 n, vec3 detail) {
  vec2 uv = vUV * uDetailScale;
  vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-20);
  vec3 m = detail * 2.0 - 1.0;
  return normalize(t * invmax * m.x + b * invmax * m.y + n * m.z);
}
#endif

void main() {
  vec4 base = uColor * vTint;
#if defined(PHYSICAL)
  if (uHasMainTex) { vec4 t = texture(uMainTex, vUV); base *= vec4(ToLinear(t.rgb), t.a); }
#else
  if (uHasMainTex) base *= texture(uMainTex, vUV);
#endif
#ifdef CAMO
  if (uHasPattern) {
    vec3 m = texture(uPattern, vUV).rgb;
    float k = clamp(1.0 - m.r - m.g - m.b, 0.0, 1.0);
    base *= uBlackTint * k + uRedTint * m.r + uGreenTint * m.g + uBlueTint * m.b;
  }
#endif

#if defined(SHELL)
  // See-through shell: a faint outline, strongest where the surface turns away from the eye.
  vec3 n = normalize(vNormal);
  float facing = abs(dot(n, normalize(uCameraPos - vWorld)));
  float rim = pow(1.0 - facing, 2.5);
  outColor = vec4(mix(base.rgb, vec3(0.85, 0.92, 1.0), 0.6), 0.05 + 0.75 * rim);
#elif defined(PHYSICAL) || defined(BASIC)
  vec3 n = normalize(vNormal);
  vec3 world = vWorld;
  if (uClipEnabled && !gl_FrontFacing) {
    // The inside of a cut mesh: draw it as the solid cut face, lying in the clip plane.
    n = -normalize(uClipPlane.xyz);
    vec3 ray = vWorld - uCameraPos;
    float t = -(dot(uCameraPos, uClipPlane.xyz) + uClipPlane.w) / dot(ray, uClipPlane.xyz);
    world = uCameraPos + ray * clamp(t, 0.0, 1.0);
#if defined(PHYSICAL)
    base.rgb = mix(base.rgb, vec3(0.45), 0.5);  // freshly cut material reads lighter than its finish
#endif
  }
  vec3 l = -normalize(uLightDir);
  vec3 v = normalize(uCameraPos - world);
#if defined(PHYSICAL)
  float roughness = clamp(1.0 - uGlossiness, 0.03, 1.0);
  if (uHasDetail && gl_FrontFacing) {
    vec4 detail = texture(uDetail, vUV * uDetailScale);
    n = DetailNormal(n, detail.rgb);
    roughness = clamp(roughness * detail.a * 2.0, 0.03, 1.0);
  }
  float nv = max(dot(n, v), 1e-4);
  vec3 f0 = mix(vec3(0.04), base.rgb, uMetallic);
  vec3 diffuseColor = base.rgb * (1.0 - uMetallic);
  // Direct light: GGX distribution, height-correlated Smith visibility, Schlick Fresnel.
  vec3 h = normalize(l + v);
  float nl = max(dot(n, l), 0.0), nh = max(dot(n, h), 0.0), vh = max(dot(v, h), 0.0);
  float a = roughness * roughness, a2 = a * a;
  float dd = nh * nh * (a2 - 1.0) + 1.0;
  float D = a2 / (PI * dd * dd);
  float Vis = 0.5 / (nl * sqrt(nv * nv * (1.0 - a2) + a2) + nv * sqrt(nl * nl * (1.0 - a2) + a2) + 1e-5);
  vec3 F = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
  vec3 direct = (diffuseColor * (1.0 - F) + PI * D * Vis * F) * uLightColor * nl * Shadow(world, n);
  // Environment: irradiance for diffuse, the prefiltered reflection and the split-sum table for specular.
  vec3 r = reflect(-v, n);
  vec3 prefiltered = textureLod(uSpecularEnv, r, roughness * uSpecularLevels).rgb;
  vec2 ab = texture(uBrdfLut, vec2(nv, roughness)).rg;
  vec3 ambient = (diffuseColor * Irradiance(n) + prefiltered * (f0 * ab.x + ab.y)) * uEnvIntensity;
  vec3 rgb = ToSrgb(ToneMap((direct + ambient) * uExposure));
  outColor = vec4(rgb, base.a);
#else
  // The basic shading: flat ambient plus Blinn specular, in display space as authored.
  float diffuse = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGlossiness)) * mix(0.04, 0.6, uMetallic) * step(0.0, diffuse);
  vec3 rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular;
  outColor = vec4(rgb, base.a);
#endif
#else
  outColor = base;
#endif
}
)";


const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";
const char* kShadowFragment = "void main() {}\n";

GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* c = src.c_str();
  glShaderSource(s, 1, &c, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[4096];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader compile failed: ") + log);
  }
  return s;
}

Program Link(const std::string& vertex, const std::string& fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[4096];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    glDeleteProgram(p.id);
    throw std::runtime_error(std::string("shader link failed: ") + log);
  }
  return p;
}

}  // namespace

Program LinkSurface(const std::string& defines) {
  const std::string header = "#version 330 core\n";
  return Link(header + kSurfaceVertex, header + defines + kSurfaceFragment);
}

Program LinkShadowCaster() {
  const std::string header = "#version 330 core\n";
  return Link(header + kShadowVertex, header + kShadowFragment);
}

}  // namespace fs::gl
