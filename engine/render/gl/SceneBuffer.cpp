/*
 * Gives the scene a framebuffer to draw into and then puts the picture on the window's
 * framebuffer. Begin remakes the buffer when its size or sample count has changed and binds it,
 * the caller draws, and Resolve merges the samples if there are several and copies the result
 * over. ok_ carries the outcome from Begin to Resolve, which does nothing after a refusal. The GL
 * context must be current throughout, the destructor included.
 */
#include "engine/render/gl/SceneBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

namespace {

// One triangle over the screen, reading the buffer at each pixel's centre
// (as a blit does, nearest or linear by the texture's filter).
const char* kCopyVertex = R"(#version 300 es
out highp vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in highp vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// Whether the GL can keep a texture's pixels in blue-green-red-alpha order,
// the order a software rasteriser's screen has: copying such a picture
// onto the screen needs no swizzle, and its quick paths read only that order.
constexpr GLenum kBgra = 0x80E1; // GL_BGRA_EXT

// The whole name is compared, so a longer name that starts alike does not match.
bool BgraTextures() {
  GLint count = 0;
  GL(glGetIntegerv(GL_NUM_EXTENSIONS, &count));
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_EXT_texture_format_BGRA8888") == 0) return true;
  }
  return false;
}

} // namespace

// The struct has no destructor, so its owner must call this; zeroing the names makes a second call
// harmless.
void OffscreenTarget::Free() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (color) glDeleteRenderbuffers(1, &color);
  if (texture) glDeleteTextures(1, &texture);
  if (depth) glDeleteRenderbuffers(1, &depth);
  *this = {};
}

// Starts by freeing what it held and ends with framebuffer 0 bound, success or not, so callers
// bind the new one themselves.
bool OffscreenTarget::Make(glm::ivec2 size, int samples, bool withDepth, bool sampled, bool screenOrder) {
  Free();
  GL(glGenFramebuffers(1, &framebuffer));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
  // GL ES 3.0 has no multisampled textures: with 4 samples the colour goes to a renderbuffer even
  // if sampled was asked, and texture stays 0.
  if (sampled && samples == 0) {
    GL(glGenTextures(1, &texture));
    GL(glBindTexture(GL_TEXTURE_2D, texture));
    if (screenOrder && BgraTextures()) {
      GL(glTexImage2D(GL_TEXTURE_2D, 0, kBgra, size.x, size.y, 0, kBgra, GL_UNSIGNED_BYTE, nullptr));
    } else {
      GL(glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y));
    }
    // The default minifying filter reads mipmaps, which a one-level glTexImage2D texture lacks;
    // without this it would be incomplete and sample black.
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    GL(glBindTexture(GL_TEXTURE_2D, 0));
    GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
  } else {
    GL(glGenRenderbuffers(1, &color));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, color));
    GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color));
  }
  if (withDepth) {
    GL(glGenRenderbuffers(1, &depth));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, depth));
    // Colour and depth must have the same sample count or the framebuffer is incomplete.
    GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth));
  }
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (!complete) Free();
  return complete;
}

SceneBuffer::SceneBuffer() : copy_("scene copy", kCopyVertex, kCopyFragment) {}

SceneBuffer::~SceneBuffer() {
  main_.Free();
  resolve_.Free();
  if (copyVao_) glDeleteVertexArrays(1, &copyVao_);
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
  // Size and count are kept even when Make fails, so a refused buffer is neither retried nor
  // logged again until they change. After a refused 4 the limit drops to 0, so the next request
  // for 4 becomes 0 and matches.
  if (size != size_ || samples != samples_) {
    size_ = size;
    samples_ = samples;
    ok_ = main_.Make(size, samples, true, true, true);
    if (!ok_ && samples > 0) { // no multisampling after all: plain from now on
      maxSamples_ = samples_ = 0;
      ok_ = main_.Make(size, 0, true, true, true);
    }
    // A multisampled buffer resolves at its own size first.
    if (ok_ && samples_ > 0) ok_ = resolve_.Make(size, 0, false, true);
    if (!ok_) Log::Error("The off-screen scene buffer cannot be made; drawing straight to the screen");
  }
  if (!ok_) return false;
  GL(glBindFramebuffer(GL_FRAMEBUFFER, main_.framebuffer));
  return true;
}

void SceneBuffer::Resolve(glm::ivec2 screen) {
  if (!ok_) return;
  const OffscreenTarget* source = &main_;
  if (samples_ > 0) {
    GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, main_.framebuffer));
    GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.framebuffer));
    // GL ES resolves samples only between equal rectangles of the same colour format, so scaling
    // to the screen has to wait for the next copy.
    GL(glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    source = &resolve_;
  }
  if (DrawCopy(source->texture, screen)) return;
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer));
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
  GL(glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                       size_ == screen ? GL_NEAREST : GL_LINEAR));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
}

bool SceneBuffer::DrawCopy(GLuint texture, glm::ivec2 screen) {
  if (!texture) return false;
  if (!copy_.Ready()) return false; // the blit below still copies
  if (!copyVao_) GL(glGenVertexArrays(1, &copyVao_));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  GL(glViewport(0, 0, screen.x, screen.y));
  // The triangle must replace every pixel, so the blending and tests that the scene may have left
  // on are switched off; none is restored here.
  GL(glDisable(GL_BLEND));
  GL(glDisable(GL_DEPTH_TEST));
  GL(glDisable(GL_CULL_FACE));
  GL(glDisable(GL_SCISSOR_TEST));
  GL(glDisable(GL_STENCIL_TEST));
  copy_.Use();
  GL(glUniform1i(copy_.Uniform("uPicture"), 0));
  GL(glActiveTexture(GL_TEXTURE0));
  GL(glBindTexture(GL_TEXTURE_2D, texture));
  // A sampler object bound to unit 0 would override the filters set on the texture below.
  GL(glBindSampler(0, 0));
  const GLint filter = size_ == screen ? GL_NEAREST : GL_LINEAR;
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
  GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
  GL(glBindVertexArray(copyVao_));
  GL(glDrawArrays(GL_TRIANGLES, 0, 3));
  GL(glBindVertexArray(0));
  GL(glBindTexture(GL_TEXTURE_2D, 0));
  return true;
}

} // namespace eng::gl
