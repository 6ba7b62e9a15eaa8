#pragma once
// A soft shadow under its object's card or button. Put it before the Image on
// the same object: graphics draw in component order, so it lands behind. It
// reaches `spread` canvas pixels past the rectangle on every side, moved by
// `offset` (x right, y up, as positions are authored), from one blurred
// picture nine-sliced like an Image, so a single picture serves every size.
// It never takes touches. Headless (no picture sizes) it draws one quad.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace eng {

class Shadow : public Graphic {
public:
  ENG_TYPE(Shadow)

  Shadow();

  std::string sprite;                ///< Content path of the blurred picture.
  glm::vec4 sliceBorder{0, 0, 0, 0}; ///< As Image::sliceBorder.
  float sliceScale = 1;              ///< As Image::sliceScale. [> 0]
  float spread = 0;                  ///< Canvas pixels past each edge. [>= 0]
  glm::vec2 offset{0, 0};            ///< Canvas pixels, x right, y up.

  void AppendDraws(const UiDrawItem& placed, glm::vec2 scale, std::vector<UiDrawItem>& out) const override;
};

} // namespace eng
