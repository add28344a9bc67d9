// The renderer's GLSL programs: one vertex stage for every surface, fragment variants chosen by
// defines (physical, basic, camouflage, see-through shell, unlit) and the depth-only shadow pass.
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

// The surface programs; `defines` picks the fragment variant ("#define PHYSICAL\n" ...).
// Throws std::runtime_error with the driver's log when compiling or linking fails.
Program LinkSurface(const std::string& defines);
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
