/*
 * Holds the GLSL sources and links them into the programs for surfaces, depth, shadows and the
 * final full-screen passes. The sources carry no #version line; the linking functions put it in
 * front, followed by the #defines that select a variant, so one text serves several programs.
 * Surface variants are built on first request and kept by their feature bits, while the Link
 * functions build a new program on each call. Compile and link errors surface as
 * std::runtime_error with the driver's log, and a current GL context is needed throughout.
 */
#include "platform/render/GlShaders.h"

#include <stdexcept>
#include <utility>

namespace fs::gl {
namespace {

// The attribute locations are fixed numbers that must agree with the constants GlResources uses
// for its vertex arrays, and a mat4 takes 3 to 6. Normals use their own matrix because the model
// matrix would tilt them under uneven scaling. The clip distance is signed: with plane (0, 1, 0,
// -2) a point at y = 1.5 gets -0.5 and is cut, one at y = 3 gets 1 and stays. It takes effect
// while GL_CLIP_DISTANCE0 is enabled.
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
out vec3 vNormal; out vec2 vUV; out vec3 vWorld;
flat out vec4 vTint;  // one per instance: nothing to interpolate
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

// SHELL is tested before PHYSICAL and BASIC and wins when combined; with none of them the base
// colour goes out unlit. DETAIL and SHADOWS act only under PHYSICAL, where texture colours are
// made linear but uColor and the tints are used as given. CAMO weighs four tints: a pattern of
// (0.2, 0.3, 0) leaves 0.5 for black. A back face under clipping is shaded where the eye ray meets
// the plane, so the hollow looks filled. Points outside the shadow map count as lit. A shell's
// alpha runs from 0.05 facing the eye to 0.8 at the rim.
const char* kSurfaceFragment = R"(
in vec3 vNormal; in vec2 vUV; in vec3 vWorld;
flat in vec4 vTint;
out vec4 outColor;
uniform vec4 uColor;
#ifdef MAIN_TEX
uniform sampler2D uMainTex;
#endif
uniform vec3 uCameraPos;
uniform vec3 uLightDir; uniform vec3 uLightColor;
uniform float uGlossiness; uniform float uMetallic;
uniform vec4 uClipPlane; uniform bool uClipEnabled;
uniform vec3 uAmbient;
#ifdef CAMO
uniform sampler2D uPattern;
uniform vec4 uBlackTint, uRedTint, uGreenTint, uBlueTint;
#endif

#ifdef PHYSICAL
const float PI = 3.14159265;
uniform samplerCube uSpecularEnv; uniform float uSpecularLevels;
uniform vec3 uIrradiance[9];
uniform sampler2D uBrdfLut;
uniform float uEnvIntensity, uExposure;
#ifdef DETAIL
uniform sampler2D uDetail; uniform float uDetailScale;
#endif
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap; uniform mat4 uShadowMatrix;
uniform float uShadowNormalBias;
#endif

vec3 ToLinear(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
// The sRGB curve from three square roots, within half an 8-bit step of the exact one; pow() per
// channel costs software GL about as much as a texture read.
vec3 ToSrgb(vec3 c) {
  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
  return mix(c * 12.92, 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, step(0.0031308, c));
}
// A filmic curve (a fit of the ACES reference): soft shoulder, slight toe, white near 10.
vec3 ToneMap(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }

vec3 Irradiance(vec3 n) {
  return max(uIrradiance[0] * 0.282095
    + uIrradiance[1] * 0.488603 * n.y + uIrradiance[2] * 0.488603 * n.z + uIrradiance[3] * 0.488603 * n.x
    + uIrradiance[4] * 1.092548 * n.x * n.y + uIrradiance[5] * 1.092548 * n.y * n.z
    + uIrradiance[6] * 0.315392 * (3.0 * n.z * n.z - 1.0) + uIrradiance[7] * 1.092548 * n.x * n.z
    + uIrradiance[8] * 0.546274 * (n.x * n.x - n.y * n.y), vec3(0.0));
}

#ifdef SHADOWS
// One hardware-filtered comparison (2 x 2 texels): soft edges at a quarter of the cost of wider
// filters, which under software GL are the most expensive part of the frame.
float Shadow(vec3 world, vec3 n) {
  vec4 s = uShadowMatrix * vec4(world + n * uShadowNormalBias, 1.0);
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  return texture(uShadowMap, s.xyz);
}
#endif

#ifdef DETAIL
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
#endif

void main() {
  vec4 base = uColor * vTint;
#if defined(MAIN_TEX) && defined(PHYSICAL)
  vec4 t = texture(uMainTex, vUV);
  base *= vec4(ToLinear(t.rgb), t.a);
#elif defined(MAIN_TEX)
  base *= texture(uMainTex, vUV);
#endif
#ifdef CAMO
  vec3 m = texture(uPattern, vUV).rgb;
  float k = clamp(1.0 - m.r - m.g - m.b, 0.0, 1.0);
  base *= uBlackTint * k + uRedTint * m.r + uGreenTint * m.g + uBlueTint * m.b;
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
#ifdef DETAIL
  if (gl_FrontFacing) {
    vec4 detail = texture(uDetail, vUV * uDetailScale);
    n = DetailNormal(n, detail.rgb);
    roughness = clamp(roughness * detail.a * 2.0, 0.03, 1.0);
  }
#endif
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
  float fw = 1.0 - vh, fw2 = fw * fw;
  vec3 F = f0 + (1.0 - f0) * (fw2 * fw2 * fw);
  vec3 direct = (diffuseColor * (1.0 - F) + PI * D * Vis * F) * uLightColor * nl;
#ifdef SHADOWS
  direct = nl > 0.0 ? direct * Shadow(world, n) : vec3(0.0);
#endif
  // Environment: irradiance for diffuse, the prefiltered reflection and the split-sum table for specular.
  vec3 r = reflect(-v, n);
#ifdef ROUGH_ENV
  // At the roughest level the prefiltered reflection is nearly the cosine-weighted mean the
  // irradiance holds, and a dielectric reflects only a few per cent of it: the cube read is spared.
  vec3 prefiltered = Irradiance(r);
#else
  vec3 prefiltered = textureLod(uSpecularEnv, r, roughness * uSpecularLevels).rgb;
#endif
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


// Reads just the position and the model matrix, at the same locations as the surface shader, so it
// draws from the same vertex arrays and instance buffer. The clip distance uses the same formula
// as there; both must change together, or a cut mesh and its shadow would part.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in mat4 iModel;
uniform mat4 uLightViewProj;
uniform vec4 uClipPlane;  // a section view's cut: what is cut away casts no shadow either
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
  gl_ClipDistance[0] = dot(world.xyz, uClipPlane.xyz) + uClipPlane.w;
  gl_Position = uLightViewProj * world;
}
)";
// The rasteriser writes depth by itself, so an empty main is enough and no colour is produced.
const char* kShadowFragment = "void main() {}\n";

// Needs no vertex attributes, just a draw of three vertices with some vertex array bound, as the
// core profile demands. Ids 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), hence corners (-1, -1),
// (3, -1) and (-1, 3), which cover the viewport without a diagonal seam. With the default depth
// range its z of 0 lands at depth 0.5, between the 0 and 1 that the MARK variant below writes, so
// a depth test can tell the two kinds of pixel apart.
const char* kFullScreenVertex = R"(
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the whole viewport
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge smoothing in the manner of fast approximate anti-aliasing: where the local contrast is high,
// blend along the edge's direction found from the four diagonal neighbours. Flat areas (most of the
// frame) leave after three reads. With UPSCALE the frame is smaller than the window (a render scale
// below 1): each window pixel reads its neighbourhood in the frame's texels and flat areas are
// filtered up bilinearly. With MARK only the first look is taken: the pixel is copied and its depth
// set to 1 where it is flat, 0 where the full pass must look again (software GL runs both sides of
// a branch, so only the depth test spares the flat pixels the rest).
const char* kEdgeSmoothingFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uInvSize;  // one window pixel in 0...1 texture units
#ifdef UPSCALE
uniform vec2 uFrameSize;  // the frame's size in texels
#endif
out vec4 outColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  vec2 uv = gl_FragCoord.xy * uInvSize;
#ifdef UPSCALE
  ivec2 p = ivec2(uv * uFrameSize);
  vec2 texel = 1.0 / uFrameSize;
  vec4 m = texture(uFrame, uv);
#else
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 texel = uInvSize;
  // Unfiltered reads for the neighbourhood: filtering costs software GL several times more.
  vec4 m = texelFetch(uFrame, p, 0);
#endif
  vec3 nw = texelFetch(uFrame, p + ivec2(-1, 1), 0).rgb, se = texelFetch(uFrame, p + ivec2(1, -1), 0).rgb;
  float lnw = Luma(nw), lse = Luma(se), lm = Luma(m.rgb);
  // A first look along one diagonal: flat there, the pixel is left as it is after three reads.
  float quick = max(lm, max(lnw, lse)) - min(lm, min(lnw, lse));
#ifdef MARK
  outColor = m;
  gl_FragDepth = quick < 0.02 ? 1.0 : 0.0;
  return;
#endif
  if (quick < 0.02) { outColor = m; return; }
  vec3 ne = texelFetch(uFrame, p + ivec2(1, 1), 0).rgb, sw = texelFetch(uFrame, p + ivec2(-1, -1), 0).rgb;
  float lne = Luma(ne), lsw = Luma(sw);
  float lmin = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float lmax = max(lm, max(max(lnw, lne), max(lsw, lse)));
  if (lmax - lmin < max(0.04, lmax * 0.12)) { outColor = m; return; }
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * texel;
  vec3 a = 0.5 * (texture(uFrame, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uFrame, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uFrame, uv - dir * 0.5).rgb + texture(uFrame, uv + dir * 0.5).rgb);
  float lb = Luma(b);
  outColor = vec4(lb < lmin || lb > lmax ? a : b, m.a);
}
)";

// A frame drawn smaller than the window, filtered up to it without smoothing.
const char* kUpscaleFragment = R"(
uniform sampler2D uFrame;
uniform vec2 uInvSize;
out vec4 outColor;
void main() { outColor = texture(uFrame, gl_FragCoord.xy * uInvSize); }
)";

// Expects a complete source, #version line included. GL copies the text in glShaderSource, so the
// string need not outlive the call. The caller owns the returned shader.
GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* c = src.c_str();
  glShaderSource(s, 1, &c, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log is cut to fit the buffer and ends in a null. It must be read before the shader is
    // deleted, since it goes with it.
    char log[4096];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader compile failed: ") + log);
  }
  return s;
}

// Returns a program the caller must delete. A mismatch between what the vertex stage writes and
// the fragment stage reads shows up here as a link error, not in Compile().
Program Link(const std::string& vertex, const std::string& fragment) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
  Program p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // Attached shaders are just flagged for deletion; GL frees them along with the program, so
  // nobody has to keep their names.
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

// Looks up the exact bit set, so two sets that differ in a bit without effect, such as SHELL with
// and without SHADOWS, become two programs. The first request for a set compiles and links on the
// spot, which can stall a frame. If that throws, nothing has been stored and the next call tries
// again.
Program& SurfacePrograms::Get(unsigned features) {
  auto found = _programs.find(features);
  if (found != _programs.end()) return found->second;
  // GLSL wants #version ahead of everything but comments and blank space, so the defines are
  // appended after it and the shader body after them.
  std::string defines = "#version 330 core\n";
  // A new feature needs its bit and macro name here; a bit missing from this table still gets a
  // program of its own, but with unchanged code.
  const std::pair<SurfaceFeature, const char*> names[] = {
      {kPhysical, "PHYSICAL"}, {kBasic, "BASIC"}, {kShell, "SHELL"}, {kCamo, "CAMO"},
      {kMainTexture, "MAIN_TEX"}, {kDetail, "DETAIL"}, {kShadows, "SHADOWS"},
      {kRoughEnv, "ROUGH_ENV"}};
  for (auto [bit, name] : names)
    if (features & bit) defines += std::string("#define ") + name + "\n";
  // The defines reach the fragment stage alone. The vertex stage is the same for each variant and
  // writes its outputs whether or not they are read.
  Program p = Link(std::string("#version 330 core\n") + kSurfaceVertex, defines + kSurfaceFragment);
  // glUniform1i acts on the program in use, hence the bind. Sampler units are program state, so
  // setting them once is enough. Left at the default they would share unit 0, and GL refuses a
  // draw whose samplers of different types, here 2D, cube and shadow, point at one unit. Samplers
  // a variant leaves out have location -1, which glUniform1i ignores.
  glUseProgram(p.id);
  glUniform1i(p.U("uMainTex"), kMainTextureUnit);
  glUniform1i(p.U("uPattern"), kPatternUnit);
  glUniform1i(p.U("uSpecularEnv"), kSpecularEnvUnit);
  glUniform1i(p.U("uBrdfLut"), kBrdfLutUnit);
  glUniform1i(p.U("uShadowMap"), kShadowMapUnit);
  glUniform1i(p.U("uDetail"), kDetailUnit);
  // Building a variant leaves no program in use, while a cached one leaves the current program
  // alone, so callers must bind the result after Get(), not before.
  glUseProgram(0);
  return _programs.emplace(features, std::move(p)).first->second;
}

// Deletes GL objects, so the context must still be current when this object goes.
SurfacePrograms::~SurfacePrograms() {
  for (auto& [_, p] : _programs) glDeleteProgram(p.id);
}

// Shares the surface vertex stage so that positions, and with them depths, come from the same
// expressions as in the colour passes, and the clip plane cuts the same points. It needs uView,
// uProj and uClipPlane set to the same values as there.
Program LinkDepthOnly() {
  const std::string header = "#version 330 core\n";
  return Link(header + kSurfaceVertex, header + "void main() {}\n");
}

Program LinkShadowCaster() {
  const std::string header = "#version 330 core\n";
  return Link(header + kShadowVertex, header + kShadowFragment);
}

// With upscale the caller must also set uFrameSize, as the window pixel no longer names a texel:
// at 960 texels for 1920 pixels, the pixel centre 1001.5 falls in texel 500. Without it the frame
// must match the window, because texels are fetched by pixel position.
Program LinkEdgeSmoothing(bool upscale) {
  const std::string header = "#version 330 core\n";
  return Link(header + kFullScreenVertex, header + (upscale ? "#define UPSCALE\n" : "") + kEdgeSmoothingFragment);
}

// Takes the first look of the full pass and stops there. Lumas of 0.50, 0.51 and 0.505 span 0.01,
// below 0.02, and give depth 1; 0.50 against 0.60 gives 0. The pass that follows should be linked
// with the same upscale value, so that both judge the same texels. GL stores the depth only while
// depth testing and depth writes are on.
Program LinkEdgeMark(bool upscale) {
  const std::string header = "#version 330 core\n";
  return Link(header + kFullScreenVertex,
              header + "#define MARK\n" + (upscale ? "#define UPSCALE\n" : "") + kEdgeSmoothingFragment);
}

// Scales by whatever filter the frame's texture has set, and needs no frame size because it
// samples in 0...1 units.
Program LinkUpscale() {
  const std::string header = "#version 330 core\n";
  return Link(header + kFullScreenVertex, header + kUpscaleFragment);
}

}  // namespace fs::gl
