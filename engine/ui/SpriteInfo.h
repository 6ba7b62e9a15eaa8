#pragma once
// What a picture file cannot say about itself, kept beside it: the picture
// "ui/tutorial/hand.png" may have "ui/tutorial/hand.png.json",
//   { "type": "SpriteInfo", "pivot": [46, 164] }
// whose pivot is the picture's own handle in pixels from its bottom-left
// corner (a pointing hand's fingertip). UiSystem::SpritePivot reads it.
#include <glm/vec2.hpp>

#include "engine/core/Assets.h"

namespace eng {

class SpriteInfo : public DataAsset {
public:
  ENG_TYPE(SpriteInfo)
  glm::vec2 pivot{0, 0}; ///< Pixels from the picture's bottom-left corner. [0, picture size]
};

} // namespace eng
