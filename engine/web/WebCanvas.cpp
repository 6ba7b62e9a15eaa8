/*
 * Replaces unusable sizes and ratios with 1, then fits the pixel count to the budget.
 */
#include "engine/web/WebCanvas.h"

#include <algorithm>
#include <cmath>

namespace eng::web {

double CanvasScale(double cssWidth, double cssHeight, double devicePixelRatio, bool softwareRenderer) {
  const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  const double pixels = std::max(cssWidth, 1.0) * std::max(cssHeight, 1.0) * ratio * ratio;
  const double budget = softwareRenderer ? kSoftwareCanvasPixels : kCanvasPixels;
  // A square root, because the scale shrinks both sides: four times the budget gives 0.5.
  return std::min(1.0, std::sqrt(budget / pixels));
}

} // namespace eng::web
