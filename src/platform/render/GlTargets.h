// Off-screen framebuffers: the multisampled frame the screen's views draw into before it is
// resolved, the colour texture behind a RenderTexture, and the shadow map's depth texture.
#pragma once

#include <epoxy/gl.h>

namespace fs::gl {

class GlFramebuffer {
 public:
  enum class Kind { Multisampled, ColorTexture, DepthTexture };
  explicit GlFramebuffer(Kind kind) : _kind(kind) {}
  ~GlFramebuffer() { Release(); }
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // (Re)makes the attachments when the size or sample count changed; samples only for Multisampled.
  void Ensure(int width, int height, int samples = 0);
  void Release();
  GLuint fbo() const { return _fbo; }
  GLuint texture() const { return _texture; }  // the colour or depth texture; 0 when multisampled
  int width() const { return _width; }
  int height() const { return _height; }
  int samples() const { return _samples; }

 private:
  Kind _kind;
  GLuint _fbo = 0, _texture = 0, _colorBuffer = 0, _depthBuffer = 0;
  int _width = 0, _height = 0, _samples = 0;
};

}  // namespace fs::gl
