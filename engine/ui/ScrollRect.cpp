/*
 * Moves a content rectangle inside a view from three sources: drags, wheel steps and a per-frame
 * Step that springs and glides. They write the anchored position through SetContentPosition, which
 * leaves axes that are switched off alone. Offset is the shared bounds rule, giving the shift that
 * would close a gap at an edge. While a drag lasts, Step only tracks its speed in `velocity_`;
 * once it ends, the same value drives the glide. Step also compares the position with that of the
 * step before and raises OnValueChanged on a difference.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(ScrollRect, Component) {
  f("content", &ScrollRect::content);
  f("viewport", &ScrollRect::viewport);
  f("horizontal", &ScrollRect::horizontal);
  f("vertical", &ScrollRect::vertical);
  f("movementType", &ScrollRect::movementType);
  f("elasticity", &ScrollRect::elasticity);
  f("inertia", &ScrollRect::inertia);
  f("decelerationRate", &ScrollRect::decelerationRate);
  f("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

namespace {

// Critically damped approach of `target` in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division for `omega` finite when the time is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((target - current > 0) == (output > target)) { // no overshoot
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

// Damps a distance past the edge so that it approaches `viewSize` but does not reach it. With a
// view of 400, 100 past the edge becomes about 48. The sign of `over` is kept.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return UiFind<RectTransform, kUiRect>(object());
}

Rect2 ScrollRect::viewBounds() const {
  const RectTransform* v = viewRect();
  return v ? v->rect() : Rect2{};
}

Rect2 ScrollRect::contentBounds() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {};
  // Content space to canvas space, then back into viewport space. All four corners are mapped
  // because under a rotation two opposite corners no longer bound the rectangle.
  const glm::mat3 toView = glm::inverse(v->CanvasMatrix()) * c->CanvasMatrix();
  const Rect2 r = c->rect();
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (glm::vec2 corner : {r.min, glm::vec2(r.min.x, r.max().y), r.max(), glm::vec2(r.max().x, r.min.y)}) {
    const glm::vec2 p = ui2d::Apply(toView, corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Rect2 bounds{lo, hi - lo};
  // Content smaller than the view behaves as view-sized, grown about its pivot.
  const Rect2 view = viewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // With a view of 400, content of 300 and a pivot of 1, `min` moves down by 100 and the top
    // edge stays put. Offset and the normalised position therefore see content at least as large
    // as the view.
    const float extra = view.size[axis] - bounds.size[axis];
    if (extra > 0) {
      bounds.min[axis] -= extra * c->pivot()[axis];
      bounds.size[axis] = view.size[axis];
    }
  }
  return bounds;
}

// The correction still needed after the content has moved by `delta`; zero on an axis that is
// within bounds or switched off. With a view of 0..400 and content of -50..750, a delta of 80 puts
// the near edge at 30, so the result is -30.
glm::vec2 ScrollRect::Offset(const Rect2& content, const Rect2& view, glm::vec2 delta) const {
  glm::vec2 offset(0);
  if (movementType == ScrollMovement::Unrestricted) return offset;
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    const float min = content.min[a] + delta[a], max = content.max()[a] + delta[a];
    if (a == 0) {
      if (min > view.min[a]) offset[a] = view.min[a] - min;
      else if (max < view.max()[a]) offset[a] = view.max()[a] - max;
    } else {
      if (max < view.max()[a]) offset[a] = view.max()[a] - max;
      else if (min > view.min[a]) offset[a] = view.min[a] - min;
    }
  }
  return offset;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const Rect2 c = contentBounds(), v = viewBounds();
  glm::vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    const float hidden = c.size[a] - v.size[a];
    // The share of the hidden length lying before the view: content starting 100 before it with
    // 400 hidden gives 0.25. With nothing hidden there is no length to divide by, so the answer is
    // simply 0 or 1.
    out[a] = hidden <= 0.0001f ? (v.min[a] > c.min[a] + 0.0001f ? 1.0f : 0.0f) : (v.min[a] - c.min[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Rect2 bounds = contentBounds(), v = viewBounds();
  glm::vec2 pos = c->anchoredPosition();
  for (int a = 0; a < 2; ++a) {
    const float hidden = bounds.size[a] - v.size[a];
    // An axis with nothing to scroll, or a value that is NaN or infinite, keeps its position.
    // Values outside 0..1 are not clamped here.
    if (hidden <= 0 || !std::isfinite(value[a])) continue;
    const float wantedMin = v.min[a] - value[a] * hidden;
    pos[a] += wantedMin - bounds.min[a];
  }
  SetContentPosition(pos);
  // Otherwise the next Step would glide on from the position just set.
  velocity_ = {0, 0};
}

// The other axis is read and passed back in, so it keeps its place.
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition({normalizedPosition().x, value}); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  glm::vec2 cur = c->anchoredPosition();
  if (horizontal) cur.x = p.x;
  if (vertical) cur.y = p.y;
  c->SetAnchoredPosition(cur);
}

glm::vec2 ScrollRect::PointerInView(glm::vec2 screen) const {
  const RectTransform* v = viewRect();
  if (!v) return screen;
  Canvas* canvas = v->canvas();
  Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  const float scale = root ? root->scaleFactor() : 1.0f;
  // Screen pixels become canvas units first, because the canvas matrix works in those; its inverse
  // then leads into viewport space.
  return ui2d::Apply(glm::inverse(v->CanvasMatrix()), screen / scale);
}

void ScrollRect::OnPointerDown(const PointerEvent&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {0, 0};
  dragStartPointer_ = PointerInView(e.screenPosition);
  dragStartContent_ = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  // Worked out from the start of the drag rather than added up per event, so the rubber-band
  // damping does not compound from one event to the next.
  glm::vec2 pos = dragStartContent_ + (PointerInView(e.screenPosition) - dragStartPointer_);
  const Rect2 view = viewBounds();
  const glm::vec2 offset = Offset(contentBounds(), view, pos - c->anchoredPosition());
  pos += offset;
  // `pos` now sits on the edge, and the damped overshoot is put back: 100 past a view of 400 has
  // offset -100, and subtracting about -48 leaves the content 48 past the edge.
  if (movementType == ScrollMovement::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) pos[a] -= RubberDelta(offset[a], view.size[a]);
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::Scroll(float steps) {
  RectTransform* c = content.Get();
  // During a drag the next OnDrag would overwrite the wheel's move, as it counts from the drag's
  // start.
  if (!c || dragging_ || !std::isfinite(steps)) return;
  // Vertical views take the wheel on y; a horizontal-only view on x.
  const glm::vec2 delta = vertical ? glm::vec2(0, -steps) : glm::vec2(steps, 0);
  glm::vec2 pos = c->anchoredPosition() + delta * scrollSensitivity;
  pos += Offset(contentBounds(), viewBounds(), pos - c->anchoredPosition()); // a wheel never overshoots
  velocity_ = {0, 0};
  SetContentPosition(pos);
}

void ScrollRect::Step(float dt) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 current = c->anchoredPosition();
  // The first step after enabling takes the present position as its baseline, so moves made while
  // disabled raise no event.
  if (!hasPrevious_) {
    previousPosition_ = current;
    hasPrevious_ = true;
  }
  if (dt > 0 && !dragging_) {
    const Rect2 view = viewBounds();
    const glm::vec2 offset = Offset(contentBounds(), view, {0, 0});
    if (offset != glm::vec2(0) || velocity_ != glm::vec2(0)) {
      glm::vec2 pos = current;
      for (int a = 0; a < 2; ++a) {
        // An axis out of bounds springs back instead of gliding, with its current speed as the
        // spring's starting speed, so a fling runs smoothly into the edge.
        if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
          float speed = velocity_[a];
          pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity, dt);
          velocity_[a] = std::abs(speed) < 1 ? 0 : speed;
        } else if (inertia) {
          // Raising the rate to `dt` makes the slowdown independent of frame rate: at 0.135, two
          // half-second steps each keep about 0.367, together 0.135. Speeds under 1 are cut to 0
          // so the glide ends.
          velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
          if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
          pos[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0;
        }
      }
      // The content has not been moved yet, so its bounds still belong to `current` and the
      // planned move goes in as the delta.
      if (movementType == ScrollMovement::Clamped) pos += Offset(contentBounds(), view, pos - current);
      SetContentPosition(pos);
    }
  }
  const glm::vec2 now = c->anchoredPosition();
  if (dragging_ && inertia && dt > 0) {
    // Blends towards the newest speed, by a sixth at 60 frames a second and fully from 0.1 s up,
    // so one jerky frame does not decide the fling.
    const glm::vec2 fresh = (now - previousPosition_) / dt;
    velocity_ += (fresh - velocity_) * std::min(1.0f, dt * 10);
  }
  if (now != previousPosition_) {
    previousPosition_ = now;
    // `now` was read before the handlers run, so if one of them moves the content, the next step
    // reports it.
    OnValueChanged.Raise(normalizedPosition());
  }
}

void ScrollRect::OnEnable() {
  hasPrevious_ = false;
  Engine::Current().Module<UiSystem>().Register(this);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {0, 0};
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

} // namespace eng
