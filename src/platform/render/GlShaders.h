// The renderer's GLSL programs: one vertex stage for every surface, fragment variants chosen by
// features (physical, basic, see-through shell or unlit; camouflage, textures, shadows) and the
// depth-only shadow pass.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace fs::gl {

struct Program {
  GLuint id = 0;
  std::map<std::string, GLint> uniforms;
  GLint U(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    return uniforms[name] = glGetUniformLocation(id, name);
  }
};

// What a surface program does, as bits of its key. Each is compiled in only where it is used:
// software GL runs both sides of every branch, so a switch by uniform saves nothing.
enum SurfaceFeature : unsigned {
  kPhysical = 1u << 0, kBasic = 1u << 1, kShell = 1u << 2,  // the shading; none of them: unlit
  kCamo = 1u << 3,         // the camouflage pattern's tints multiply the base colour
  kMainTexture = 1u << 4,  // the material's main texture multiplies the base colour
  kDetail = 1u << 5,       // physical: the surface-detail map bends the normal and scales roughness
  kShadows = 1u << 6,      // physical: the shadow map darkens the sun's light
  kRoughEnv = 1u << 7,     // physical, roughest dielectrics: the reflection from the irradiance, no cube read
};
// The texture unit of each surface sampler.
constexpr GLint kMainTextureUnit = 0, kPatternUnit = 1, kSpecularEnvUnit = 2, kBrdfLutUnit = 3, kShadowMapUnit = 4,
                kDetailUnit = 5;

// The surface programs by feature key, each linked when first asked for. Throws
// std::runtime_error with the driver's log when compiling or linking fails.
class SurfacePrograms {
 public:
  SurfacePrograms() = default;
  ~SurfacePrograms();
  SurfacePrograms(const SurfacePrograms&) = delete;
  SurfacePrograms& operator=(const SurfacePrograms&) = delete;
  Program& Get(unsigned features);  // stays valid as long as this object

 private:
  std::map<unsigned, Program> _programs;
};

Program LinkShadowCaster();
// The surfaces' own vertex stage with no colour: a depth pre-pass lays down exactly the depths the
// colour pass then meets, so the expensive shading runs once per pixel.
Program LinkDepthOnly();
// The post-process anti-aliasing pass: a full-screen triangle (drawn with no attributes) that
// reads "uFrame" and writes the smoothed pixel. `upscale`: the frame is smaller than the window.
Program LinkEdgeSmoothing(bool upscale);
// The smoothing's first, cheap look: copies every pixel and marks in depth where the full pass is
// needed (0) and where the pixel is flat (1).
Program LinkEdgeMark(bool upscale);
// A frame smaller than the window filtered up to it, with no smoothing.
Program LinkUpscale();

// Vertex attribute slots shared by the mesh buffers and the per-instance buffer.
constexpr GLuint kPosition = 0, kNormal = 1, kUV = 2, kModel = 3, kNormalMatrix = 7, kTint = 10;

}  // namespace fs::gl
