/*
 * Forwards curve evaluation to the shared curve code and gives each curve a printable name.
 */
#include "engine/tween/Ease.h"

#include "engine/tween/EaseCurves.h"

namespace eng {

float EaseValue(Ease ease, float t) { return detail::EaseCurve(ease, t); }

const char* EaseName(Ease ease) {
  const char* name = EnumNames<Ease>::Name(ease);
  return name ? name : "Linear";
}

} // namespace eng
