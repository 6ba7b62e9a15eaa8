#pragma once
// Overrides of an object's layout sizes for the layout group it sits in.
// Every value below 0 is "not set": the object's own (a text's measured size,
// a group's content) applies. Sizes are reference pixels; flexible values are
// shares of the space left over.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class LayoutElement : public Component {
public:
  ENG_TYPE(LayoutElement)

  bool ignoreLayout = false;  ///< The parent group leaves this object alone.
  float minWidth = -1;        ///< Reference pixels; < 0 not set.
  float minHeight = -1;       ///< Reference pixels; < 0 not set.
  float preferredWidth = -1;  ///< Reference pixels; < 0 not set.
  float preferredHeight = -1; ///< Reference pixels; < 0 not set.
  float flexibleWidth = -1;   ///< Share of spare width; < 0 not set.
  float flexibleHeight = -1;  ///< Share of spare height; < 0 not set.

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace eng
