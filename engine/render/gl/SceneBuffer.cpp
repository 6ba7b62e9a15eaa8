#include "engine/render/gl/SceneBuffer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

SceneBuffer::~SceneBuffer() {
  Free(main_);
  Free(resolve_);
}

void SceneBuffer::Free(Target& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteRenderbuffers(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  t = {};
}

bool SceneBuffer::Make(Target& t, glm::ivec2 size, int samples, bool depth) {
  Free(t);
  GL(glGenFramebuffers(1, &t.framebuffer));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer));
  GL(glGenRenderbuffers(1, &t.color));
  GL(glBindRenderbuffer(GL_RENDERBUFFER, t.color));
  GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y));
  GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color));
  if (depth) {
    GL(glGenRenderbuffers(1, &t.depth));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, t.depth));
    GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth));
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (!complete) Free(t);
  return complete;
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
    ok_ = Make(main_, size, samples, true);
    if (!ok_ && samples > 0) { // no multisampling after all: plain from now on
      maxSamples_ = samples_ = 0;
      ok_ = Make(main_, size, 0, true);
    }
    // A multisampled buffer resolves at its own size first.
    if (ok_ && samples_ > 0) ok_ = Make(resolve_, size, 0, false);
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
