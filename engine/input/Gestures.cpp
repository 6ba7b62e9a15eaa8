/*
 * Turns the input module's fingers into per-frame gesture state, and measures how far a point has
 * travelled round a closed path. Update stores one finger's data each frame and the accessors only
 * read it, so it runs once a frame, after the fingers have changed. The path tracer works
 * separately: Nearest projects a point onto the segments, and Feed sums the steps between matches
 * into the signed progress that laps reads.
 */
#include "engine/input/Gestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace eng {

// ---- one finger ---------------------------------------------------------------

void FingerGesture::Update(const Input& input) {
  // The lift frame stays readable until the next call drops it here, and that same call can
  // already pick up a new finger.
  if (following_ && (ended_ || !input.GetFinger(id_))) following_ = false; // lifted last frame
  began_ = ended_ = tap_ = false;
  delta_ = {0, 0};
  scale_ = 1080.0f / std::max(input.screenSize().x, 1.0f);
  if (following_) {
    const Finger* f = input.GetFinger(id_);
    position_ = f->screenPosition;
    delta_ = f->screenDelta();
    heldTime_ = f->heldTime;
    ended_ = f->up;
    tap_ = f->tap;
    return;
  }
  for (const Finger& f : input.fingers()) {
    // Only a finger touching down now: one cancelled earlier is never picked up again.
    if (!f.down || (ignoreStartedOverUi && f.startedOverUi)) continue;
    following_ = began_ = true;
    id_ = f.id;
    position_ = start_ = f.screenPosition;
    heldTime_ = f.heldTime;
    ended_ = f.up; // a click inside one frame still begins and ends
    tap_ = f.tap;
    return;
  }
}

void FingerGesture::Cancel() { following_ = false; }

// Only the straight line from touch-down to lift counts, so a finger that circles back to its
// start is no swipe. On an exact diagonal the horizontal direction wins.
SwipeDirection FingerGesture::swiped() const {
  if (!ended() || heldTime_ > swipeTime) return SwipeDirection::None;
  const glm::vec2 d = slide();
  if (glm::length(d) < swipeDistance) return SwipeDirection::None;
  if (std::abs(d.x) >= std::abs(d.y)) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
  return d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

// ---- along a path -------------------------------------------------------------

PathTrace::PathTrace(std::vector<glm::vec2> closedPath, float tolerance)
    : points_(std::move(closedPath)), tolerance_(std::max(tolerance, 1e-3f)) {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    starts_.push_back(total_);
    total_ += glm::distance(points_[i], points_[(i + 1) % points_.size()]);
  }
}

void PathTrace::Reset() {
  engaged_ = false;
  progress_ = 0;
  direction_ = 0;
}

float PathTrace::laps() const {
  if (total_ <= 0 || direction_ == 0) return 0;
  return std::max(progress_ * static_cast<float>(direction_), 0.0f) / total_;
}

glm::vec2 PathTrace::PointAt(float s) const {
  if (points_.empty()) return {0, 0};
  if (total_ <= 0) return points_.front();
  s = std::fmod(s, total_);
  if (s < 0) s += total_;
  // The last start not beyond s names the segment. With starts 0, 10, 20, 30 and length 40, an s
  // of -5 has become 35, halfway along the closing segment.
  const auto i = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), s) - starts_.begin() - 1);
  const glm::vec2 a = points_[i], b = points_[(i + 1) % points_.size()];
  const float len = glm::distance(a, b);
  return len > 0 ? a + (b - a) * ((s - starts_[i]) / len) : a;
}

PathTrace::Match PathTrace::Nearest(glm::vec2 point, float from, float to) const {
  Match best;
  const std::size_t n = points_.size();
  // Every segment, shifted by whole laps to fall inside [from, to].
  for (int lap = -1; lap <= 1; ++lap)
    for (std::size_t i = 0; i < n; ++i) {
      const float s0 = starts_[i] + static_cast<float>(lap) * total_;
      const glm::vec2 a = points_[i], b = points_[(i + 1) % n];
      const float len = glm::distance(a, b);
      if (len <= 0 || s0 + len < from || s0 > to) continue;
      float t = glm::dot(point - a, b - a) / (len * len);
      // Keeps the projection inside both the segment and the range: for a range of 34 to 42 on a
      // length of 40, a first segment 10 long reappears at 40 and t stops at 0.2.
      t = std::clamp(t, std::max((from - s0) / len, 0.0f), std::min((to - s0) / len, 1.0f));
      const float d = glm::distance(point, a + (b - a) * t);
      if (d < best.distance) best = {s0 + t * len, d};
    }
  return best;
}

bool PathTrace::Feed(glm::vec2 point) {
  if (points_.size() < 2 || total_ <= 0) return false;
  if (!engaged_) {
    // A fresh touch may land anywhere on the path. Progress and direction are left as they were,
    // so the jump from the old match is not counted.
    const Match m = Nearest(point, 0, total_);
    if (m.distance > tolerance_) return false;
    engaged_ = true;
    at_ = std::fmod(m.along, total_);
    return true;
  }
  // Near the last match only: four tolerances of path either way is more
  // than a finger moves in a frame, and far less than the loops of an eight.
  const float reach = 4 * tolerance_;
  const Match m = Nearest(point, at_ - reach, at_ + reach);
  if (m.distance > tolerance_) {
    engaged_ = false;
    return false;
  }
  // Measured before at_ is wrapped: going from 38 to 42 on a length of 40 is +4, while the wrapped
  // 2 would read as -36.
  const float moved = m.along - at_;
  if (direction_ == 0 && std::abs(moved) > 1e-4f) direction_ = moved > 0 ? 1 : -1;
  progress_ += moved;
  at_ = std::fmod(m.along + total_, total_);
  return true;
}

std::vector<glm::vec2> FigureEightPath(glm::vec2 centre, glm::vec2 size, int points) {
  std::vector<glm::vec2> out;
  points = std::max(points, 8);
  for (int i = 0; i < points; ++i) {
    // The start point is not repeated at the end, because PathTrace closes the path itself.
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
    out.push_back(centre + glm::vec2(size.x * 0.5f * std::sin(t), size.y * 0.5f * std::sin(2 * t)));
  }
  return out;
}

} // namespace eng
