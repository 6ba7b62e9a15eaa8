/*
 * Shrinks or enlarges a picture in linear stretches, passing each intermediate surface on to the
 * next step, which frees it. The caller owns the surface returned.
 */
#include "engine/render/gl/PictureScaling.h"

#include <algorithm>

#include <SDL.h>

namespace eng::gl {
namespace {

// Scales `from` into a new RGBA picture of w x h and frees `from`.
SDL_Surface* StretchInto(SDL_Surface* from, int w, int h) {
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) != 0) {
    SDL_FreeSurface(to);
    to = nullptr;
  }
  SDL_FreeSurface(from);
  return to;
}

} // namespace

SDL_Surface* ScaledPicture(SDL_Surface* source, glm::ivec2 size) {
  if (!source || size.x <= 0 || size.y <= 0) return nullptr;
  // A converted copy is also needed because StretchInto frees its input, which must not be
  // `source`.
  SDL_Surface* current = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
  // From 1000 to 100 pixels square the sides go 500, 250, 125, and the last stretch gives 100. The
  // max stops an axis that reaches its target early from shrinking further.
  while (current && (current->w > 2 * size.x || current->h > 2 * size.y))
    current = StretchInto(current, std::max(size.x, (current->w + 1) / 2), std::max(size.y, (current->h + 1) / 2));
  if (current && (current->w != size.x || current->h != size.y)) current = StretchInto(current, size.x, size.y);
  return current;
}

} // namespace eng::gl
