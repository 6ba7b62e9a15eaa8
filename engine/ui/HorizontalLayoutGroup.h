#pragma once
// A row of children, left to right (see LayoutGroup).
#include "engine/ui/LayoutGroup.h"

namespace eng {

class HorizontalLayoutGroup : public LayoutGroup {
public:
  ENG_TYPE(HorizontalLayoutGroup)
  bool isVertical() const override { return false; }
};

} // namespace eng
