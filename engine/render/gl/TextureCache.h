#pragma once
// Pictures by content path, loaded once with SDL_image and kept for the
// renderer's life. A missing or unreadable file logs one error and draws
// nothing (Get returns null) - it is not retried every frame.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/gl/GlTexture.h"

namespace eng {
class Assets;
}

namespace eng::gl {

class TextureCache {
public:
  explicit TextureCache(Assets& assets) : assets_(assets) {}

  // `repeat` is part of the key: materials wrap, UI pictures clamp.
  const GlTexture* Get(std::string_view path, bool repeat = false);
  // Keeps a picture made in code under a name no content path can have
  // (one with a ':'), for Get(name, repeat) to hand out.
  void Adopt(std::string_view name, bool repeat, GlTexture texture);
  void Forget(std::string_view name, bool repeat);
  std::size_t size() const { return textures_.size(); }

private:
  static std::string Key(std::string_view path, bool repeat);
  Assets& assets_;
  std::unordered_map<std::string, std::unique_ptr<GlTexture>> textures_; // null: failed
};

} // namespace eng::gl
