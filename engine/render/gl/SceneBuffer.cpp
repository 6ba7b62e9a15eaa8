#include "engine/render/gl/SceneBuffer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

void OffscreenTarget::Free() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  *this = {};
}

bool OffscreenTarget::Make(glm::ivec2 size, int samples, bool withDepth) {
  Free();
  GL(glGenFramebuffers(1, &framebuffer));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
  GL(glGenRenderbuffers(1, &color));
  GL(glBindRenderbuffer(GL_RENDERBUFFER, color));
  GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y));
  GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color));
  if (withDepth) {
    GL(glGenRenderbuffers(1, &depth));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, depth));
    GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth));
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (!complete) Free();
  return complete;
}

SceneBuffer::~SceneBuffer() {
  main_.Free();
  resolve_.Free();
}

int SceneBuffer::SupportedSamples(int wanted) {
  if (maxSamples_ < 0) {
    GLint limit = 0;
    GL(glGetIntegerv(GL_MAX_SAMPLES, &limit));
    maxSamples_ = std::max(static_cast<int>(limit), 0);
  }
  return std::clamp(wanted, 0, maxSamples_);
}

bool SceneBuffer::Begin(glm::ivec2 size, int samples) {
  samples = SupportedSamples(samples);
  if (size != size_ || samples != samples_) {
    size_ = size;
    samples_ = samples;
    ok_ = main_.Make(size, samples, true);
    if (!ok_ && samples > 0) { // no multisampling after all: plain from now on
      maxSamples_ = samples_ = 0;
      ok_ = main_.Make(size, 0, true);
    }
    // A multisampled buffer resolves at its own size first.
    if (ok_ && samples_ > 0) ok_ = resolve_.Make(size, 0, false);
    if (!ok_) Log::Error("The off-screen scene buffer cannot be made; drawing straight to the screen");
  }
  if (!ok_) return false;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, main_.framebuffer));
  return true;
}

void SceneBuffer::Resolve(glm::ivec2 screen) {
  if (!ok_) return;
  GLuint source = main_.framebuffer;
  if (samples_ > 0) {
    GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, main_.framebuffer));
    GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.framebuffer));
    GL(glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    source = resolve_.framebuffer;
  }
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, source));
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
  GL(glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                       size_ == screen ? GL_NEAREST : GL_LINEAR));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
}

} // namespace eng::gl
