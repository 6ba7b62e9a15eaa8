#pragma once
// Clips everything below its object to its rectangle (the axis-aligned
// bounds on the canvas when rotated). Clips nest: the visible area is the
// intersection. Clipped-away parts cannot be touched either.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class RectMask : public Component {
public:
  ENG_TYPE(RectMask)
};

} // namespace eng
