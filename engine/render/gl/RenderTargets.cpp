/*
 * Keeps framebuffers by name and builds them on demand. Get() returns a pointer owned by the map,
 * valid until that name is remade at another size, removed or cleared, so callers should ask again
 * rather than hold it.
 */
#include "engine/render/gl/RenderTargets.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlCheck.h"

namespace eng::gl {

// The colour texture is a member and deletes itself after this body, once the framebuffer is gone.
RenderTarget::~RenderTarget() {
  if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
}

RenderTarget* RenderTargets::Get(std::string_view name, glm::ivec2 size, bool withDepth) {
  auto& slot = targets_[std::string(name)];
  // Only name and size are compared: an existing target is returned whatever `withDepth` says.
  if (slot && slot->size == size) return slot.get();
  auto target = std::make_unique<RenderTarget>();
  target->size = size;
  target->color = GlTexture::Blank(size.x, size.y);
  GL(glGenFramebuffers(1, &target->framebuffer));
  GL(glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer));
  GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color.id(), 0));
  if (withDepth) {
    GL(glGenRenderbuffers(1, &target->depthStencil));
    GL(glBindRenderbuffer(GL_RENDERBUFFER, target->depthStencil));
    GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y));
    GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target->depthStencil));
  }
  // Must be asked while the new framebuffer is still bound. Afterwards framebuffer 0 is bound, so
  // the caller has to bind the target itself.
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render texture '" + std::string(name) + "' cannot be made");
    // Drops a previous target of another size too. The empty slot counts as absent in Find(), and
    // the next Get() tries again.
    slot.reset();
    return nullptr;
  }
  slot = std::move(target);
  return slot.get();
}

const GlTexture* RenderTargets::Find(std::string_view name) const {
  auto it = targets_.find(std::string(name));
  return it == targets_.end() || !it->second ? nullptr : &it->second->color;
}

} // namespace eng::gl
