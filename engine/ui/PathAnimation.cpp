#include "engine/ui/PathAnimation.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_REFLECT(PathAnimation, Component) {
  f("points", &PathAnimation::points)("figureEightSize", &PathAnimation::figureEightSize)("lapTime",
                                                                                          &PathAnimation::lapTime);
}

PathTrace PathAnimation::Path() const {
  return PathTrace(points.empty() ? FigureEightPath({0, 0}, figureEightSize, 48) : points, 1);
}

glm::vec2 PathAnimation::OffsetAt(float laps) const {
  // Along the arc length, so the pace stays even where the points crowd.
  const float lap = laps - std::floor(laps);
  if (path_.points().empty()) {
    const PathTrace path = Path();
    return path.PointAt(lap * path.length());
  }
  return path_.PointAt(lap * path_.length());
}

void PathAnimation::Play(float speed) {
  auto* rect = object().GetComponent<RectTransform>();
  if (!rect || !(speed > 0)) return;
  if (!playing_) start_ = rect->anchoredPosition();
  path_ = Path();
  speed_ = speed;
  laps_ = 0;
  playing_ = true;
  rect->SetAnchoredPosition(start_ + OffsetAt(0));
}

void PathAnimation::Stop() {
  if (!playing_) return;
  playing_ = false;
  if (auto* rect = object().GetComponent<RectTransform>()) rect->SetAnchoredPosition(start_);
}

void PathAnimation::OnUpdate() {
  if (!playing_) return;
  auto* rect = object().GetComponent<RectTransform>();
  if (!rect) return;
  laps_ += Time::unscaledDeltaTime() * speed_ / std::max(lapTime, 1e-3f);
  laps_ -= std::floor(laps_);
  rect->SetAnchoredPosition(start_ + OffsetAt(laps_));
}

} // namespace eng
