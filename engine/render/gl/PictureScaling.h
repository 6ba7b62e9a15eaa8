#pragma once
// Pictures scaled on the processor, for the atlas: a copy drawn later at
// one texel per screen pixel needs no filtering and looks sharper than a
// big picture filtered down by the GPU.
#include <glm/vec2.hpp>

struct SDL_Surface;

namespace eng::gl {

// A new RGBA copy of `source` at `size` (null when SDL cannot make it);
// halved step by step first, so every source pixel counts in a much
// smaller picture. `source` is left as it was.
SDL_Surface* ScaledPicture(SDL_Surface* source, glm::ivec2 size);

} // namespace eng::gl
