#pragma once
// The main character's body tint: the colour it turns to (embarrassed red,
// hot-sauce red) and back, each with its transition time.
#include "engine/core/Assets.h"
#include "engine/core/Color.h"

namespace game {

class ColorData : public eng::DataAsset {
public:
  ENG_TYPE(ColorData)
  float transationTime_Default = 0.5f; ///< seconds back to the default colour [>= 0]
  eng::Color defaultColor;             ///< the body's own colour
  float transationTime_Target = 0.5f;  ///< seconds to the target colour [>= 0]
  eng::Color targetColor{1, 0.3f, 0.25f, 1};

  float DefaultTransationTime() const { return transationTime_Default; }
  const eng::Color& DefaultColor() const { return defaultColor; }
  float TargetTransationTime() const { return transationTime_Target; }
  const eng::Color& TargetColor() const { return targetColor; }
};

} // namespace game
