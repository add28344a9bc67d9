/*
 * Builds and frees the OpenGL objects behind one render target, with attachments that depend on
 * the kind given at construction. Ensure returns at once while size and sample count still match;
 * otherwise it calls Release, creates everything afresh and checks the result for completeness.
 * Both need the owning GL context to be current, and so does the destructor, which ends in
 * Release.
 */
#include "platform/render/GlTargets.h"

#include <stdexcept>

namespace fs::gl {

// Names and sizes go back to zero, so a second call deletes nothing and the next Ensure cannot
// take its early return.
void GlFramebuffer::Release() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_texture) glDeleteTextures(1, &_texture);
  if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
  if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
  _fbo = _texture = _colorBuffer = _depthBuffer = 0;
  _width = _height = _samples = 0;
}

void GlFramebuffer::Ensure(int width, int height, int samples) {
  if (_fbo && width == _width && height == _height && samples == _samples) return;
  Release();
  _width = width, _height = height, _samples = samples;
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  // Needs _fbo bound, since it attaches what it allocates. A sample count above 1 gives
  // multisampled storage, which cannot be paired with the single-sampled texture of ColorTexture.
  auto renderbuffer = [&](GLenum format, GLenum attachment) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, rb);
    return rb;
  };
  switch (_kind) {
    case Kind::Multisampled:
      _colorBuffer = renderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0);
      _depthBuffer = renderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
      break;
    case Kind::ColorTexture:
      glGenTextures(1, &_texture);
      glBindTexture(GL_TEXTURE_2D, _texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
      _depthBuffer = renderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
      break;
    case Kind::DepthTexture:
      glGenTextures(1, &_texture);
      glBindTexture(GL_TEXTURE_2D, _texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      // Hardware comparison with bilinear filtering: each look-up is a 2 x 2 filtered test.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
      // There is no colour attachment to draw to or read from. This state belongs to the bound
      // framebuffer, so setting it once per build is enough.
      glDrawBuffer(GL_NONE);
      glReadBuffer(GL_NONE);
      break;
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // A rebuild leaves the default framebuffer bound, while the early return leaves the binding
  // alone, so callers must bind fbo() themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Clearing the stored size makes the next Ensure try again instead of taking the incomplete
    // framebuffer for a match.
    Release();
    throw std::runtime_error("an off-screen framebuffer is incomplete (status " + std::to_string(status) + ")");
  }
}

}  // namespace fs::gl
