/*
 * Holds one copy of a frame's still part and blits it back while both key and size match. Restore
 * answers whether the copy could be used; Offer takes a new one, and only on a key's second offer
 * in a row.
 */
#include "engine/render/gl/StaticLayer.h"

#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

void StaticLayer::Copy(GLuint from, GLuint to, glm::ivec2 size) {
  GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, from));
  GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to));
  GL(glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y,
                       GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST));
}

bool StaticLayer::Restore(const Key& key, GLuint framebuffer, glm::ivec2 size) {
  // The empty check comes first, or an empty key would match a cleared kept_.
  if (kept_.empty() || size != size_ || key != kept_) return false;
  Copy(target_.framebuffer, framebuffer, size);
  GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
  return true;
}

void StaticLayer::Offer(const Key& key, GLuint framebuffer, glm::ivec2 size) {
  // With keys A, A, B, B the copies happen at the second A and the second B; A's picture stays
  // restorable until then.
  if (key != offered_) {
    offered_ = key;
    return;
  }
  if (size != size_ || !target_.framebuffer) {
    kept_.clear();
    size_ = size;
    if (!target_.Make(size, 0, true, true, true)) return; // of the scene buffer's format: a plain copy
  }
  Copy(framebuffer, target_.framebuffer, size);
  // Copy leaves the read and draw bindings on different framebuffers; this joins them again.
  GL(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
  kept_ = key;
}

void StaticLayer::Forget() {
  kept_.clear();
  offered_.clear();
}

} // namespace eng::gl
