#pragma once
// A RectMask that usually sits on an image: the children are clipped to its
// rectangle, and the image itself is drawn only with `showMaskGraphic`.
#include "engine/ui/RectMask.h"

namespace eng {

class Mask : public RectMask {
public:
  ENG_TYPE(Mask)
  bool showMaskGraphic = true; ///< Draw the graphic on the mask's own object.
};

} // namespace eng
