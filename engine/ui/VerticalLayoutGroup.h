#pragma once
// A column of children, top to bottom (see LayoutGroup).
#include "engine/ui/LayoutGroup.h"

namespace eng {

class VerticalLayoutGroup : public LayoutGroup {
public:
  ENG_TYPE(VerticalLayoutGroup)
  bool isVertical() const override { return true; }
};

} // namespace eng
