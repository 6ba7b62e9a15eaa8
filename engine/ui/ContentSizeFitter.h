#pragma once
// Sizes its own rectangle to what its content needs: the minimum or the
// preferred layout size of its object (a layout group's children plus
// padding, a text's measured size), on each axis it fits. The layout pass
// applies it, so the size is right from the frame after any change (or at
// once after UiSystem::RebuildLayoutNow).
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
public:
  ENG_TYPE(ContentSizeFitter)

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  FitMode fitAlong(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
  void OnEnable() override;
  void OnDisable() override;
};

} // namespace eng

ENG_ENUM_NAMES(eng::FitMode,
               {{eng::FitMode::Unconstrained, "Unconstrained"},
                {eng::FitMode::MinSize, "MinSize"},
                {eng::FitMode::PreferredSize, "PreferredSize"}});
