/*
 * Hands out pictures from one map keyed by name and wrap mode, loading from disk on the first
 * miss. Get stores whatever came of the attempt, null included, and finds adopted pictures there
 * before it tries any file.
 */
#include "engine/render/gl/TextureCache.h"

#include <SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace eng::gl {

std::string TextureCache::Key(std::string_view path, bool repeat) {
  std::string key(path);
  key += repeat ? "|r" : "|c";
  return key;
}

void TextureCache::Adopt(std::string_view name, bool repeat, GlTexture texture) {
  // Adopting a name again destroys the texture held before, so pointers Get returned for it
  // dangle.
  textures_[Key(name, repeat)] = std::make_unique<GlTexture>(std::move(texture));
}

// Forgetting a path that failed lets the next Get try the file again.
void TextureCache::Forget(std::string_view name, bool repeat) { textures_.erase(Key(name, repeat)); }

const GlTexture* TextureCache::Get(std::string_view path, bool repeat) {
  if (path.empty()) return nullptr;
  std::string key = Key(path, repeat);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second.get();

  std::unique_ptr<GlTexture> texture;
  if (auto file = assets_.Resolve(path)) {
    if (SDL_Surface* surface = IMG_Load(file->c_str())) {
      texture = std::make_unique<GlTexture>(GlTexture::FromSurface(surface, repeat, repeat));
      SDL_FreeSurface(surface);
      // A texture that tests false is stored as null, so callers need only check the pointer.
      if (!*texture) texture.reset();
    } else {
      Log::Error(std::string(path) + ": cannot load the picture: " + IMG_GetError());
    }
  } else {
    Log::Error(std::string(path) + ": not a content path");
  }
  return textures_.emplace(std::move(key), std::move(texture)).first->second.get();
}

} // namespace eng::gl
