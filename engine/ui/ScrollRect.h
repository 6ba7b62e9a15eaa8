#pragma once
// A scroll view: `content` moves inside `viewport` (this object when unset),
// dragged by a finger, then gliding with inertia, slowed by
// `decelerationRate`, and held to the content's bounds.
//
// - Normalised position: 0 = left / bottom, 1 = right / top, per axis; only
//   meaningful when the content is larger than the viewport (otherwise 0).
// - Movement types: Unrestricted (no bounds), Elastic (may be dragged past
//   the bounds, rubber-banded, and springs back in about `elasticity`
//   seconds), Clamped (never past them).
// - OnValueChanged(normalisedPosition) is raised once in the frame's UI step
//   whenever the content moved since the last step, whether by a drag, by
//   inertia or by a setter (and so by a tween through the setter).
// - Everything runs on unscaled time: scrolling does not speed up with the
//   game. The viewport clips what it shows.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
public:
  ENG_TYPE(ScrollRect)

  Ref<RectTransform> content;
  Ref<RectTransform> viewport; ///< None = this object's rectangle.
  bool horizontal = false;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f; ///< Seconds to spring back inside the bounds. [> 0]
  bool inertia = true;
  float decelerationRate = 0.135f; ///< Share of speed kept after one second. [0..1]
  float scrollSensitivity = 60;    ///< Reference pixels per mouse-wheel step. [any]

  Event<glm::vec2> OnValueChanged;

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  glm::vec2 velocity() const { return velocity_; } ///< Reference pixels per second.
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool dragging() const { return dragging_; }

  RectTransform* viewRect() const;
  // The content's rectangle and the viewport's, both in viewport space.
  Rect2 contentBounds() const;
  Rect2 viewBounds() const;

  std::uint32_t pointerEvents() const override { return kDrag | kDown; }
  void OnPointerDown(const PointerEvent&) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  // Mouse wheel over the view: positive steps show what is above (or left).
  void Scroll(float steps);

  void Step(float unscaledDelta); // the UI step
  void OnEnable() override;
  void OnDisable() override;

private:
  glm::vec2 Offset(const Rect2& content, const Rect2& view, glm::vec2 delta) const;
  glm::vec2 PointerInView(glm::vec2 screen) const;
  void SetContentPosition(glm::vec2 p);

  bool dragging_ = false;
  glm::vec2 velocity_{0, 0};
  glm::vec2 dragStartPointer_{0, 0}, dragStartContent_{0, 0};
  glm::vec2 previousPosition_{0, 0};
  bool hasPrevious_ = false;
};

} // namespace eng

ENG_ENUM_NAMES(eng::ScrollMovement,
               {{eng::ScrollMovement::Unrestricted, "Unrestricted"},
                {eng::ScrollMovement::Elastic, "Elastic"},
                {eng::ScrollMovement::Clamped, "Clamped"}});
