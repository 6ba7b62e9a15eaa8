#pragma once
// The layout rectangle of a UI object: anchors, pivot, anchored position and
// size, in the reference pixels of its canvas (x right, y up).
//
// Guarantees:
// - The computed rectangle follows the usual anchor rules: the anchors mark
//   points of the parent's rectangle (0..1), `size` is added to the distance
//   between them, and `anchoredPosition` places the pivot relative to the
//   anchors' pivot-weighted point. Point anchors give a rectangle of exactly
//   `size`; stretched anchors follow the parent.
// - The object's Transform adds on top, about the pivot: localPosition x/y as
//   an extra offset in reference pixels, localRotation's turn about z, and
//   localScale x/y. Tweens of scale or local position therefore work on UI.
// - The rectangle of a root canvas's object is the canvas itself.
// - Setters mark the layout dirty where it matters, so the next layout pass
//   (once per frame, eng::Phase::Late) rebuilds it; positions never trigger
//   a rebuild, so scrolling stays cheap.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class Canvas;

// A rectangle in some 2-D space, y up: `min` is the bottom-left corner.
struct Rect2 {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
public:
  ENG_TYPE(RectTransform)

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(glm::vec2 v);
  // Sets sizeDelta so that the computed size is `size` with the current anchors.
  void SetSize(glm::vec2 size);
  void SetSizeAlong(int axis, float size);

  // The computed rectangle, relative to the pivot (local space).
  Rect2 rect() const;
  glm::vec2 size() const { return rect().size; }

  // Local space -> canvas space (reference pixels, origin bottom-left of the canvas).
  glm::mat3 CanvasMatrix() const;
  // Corners bottom-left, top-left, top-right, bottom-right, in canvas space.
  std::array<glm::vec2, 4> CanvasCorners() const;
  // The same in world space: screen pixels (y up) for a screen-space canvas,
  // world units for a world-space one.
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The rectangle's centre in screen pixels (y up); world-space canvases need
  // the event system's camera.
  glm::vec2 ScreenCenter() const;

  RectTransform* parentRect() const;
  Canvas* canvas() const;    // nearest canvas at or above
  bool isCanvasRoot() const; // the object of a root canvas

  // Asks the next layout pass to rebuild the layout this rectangle is part of.
  void MarkLayoutDirty();

  // Layout side: where this rectangle sits in a parent of the given size.
  struct Placement {
    glm::vec2 pivotPosition; // relative to the parent's pivot
    glm::vec2 size;
  };
  Placement PlaceIn(glm::vec2 parentSize, glm::vec2 parentPivot) const;
  // Local matrix for a placement, with the object's Transform on top.
  glm::mat3 LocalMatrix(const Placement& p) const;
  // Driven by a layout group or fitter: no dirty marks.
  void DriveAlong(int axis, float insetFromLeftOrTop, float size);
  void DriveSizeAlong(int axis, float size);
  glm::vec2 parentSize() const;

  void OnEnable() override;
  void OnDisable() override;

  bool layoutQueued = false; // UiSystem side

private:
  void ParentLayoutDirty();

  glm::vec2 anchorMin_{0.5f, 0.5f};  ///< Lower-left anchor in parent fractions. [0..1]
  glm::vec2 anchorMax_{0.5f, 0.5f};  ///< Upper-right anchor in parent fractions. [0..1]
  glm::vec2 pivot_{0.5f, 0.5f};      ///< Pivot in own fractions; rotation and scale are about it. [0..1]
  glm::vec2 anchoredPosition_{0, 0}; ///< Pivot offset from the anchors, reference pixels. [any]
  glm::vec2 sizeDelta_{100, 100};    ///< Size beyond the anchors' span, reference pixels. [any]
};

// 2-D affine helpers on glm::mat3 (column vectors).
namespace ui2d {
glm::mat3 Translate(glm::vec2 t);
glm::mat3 RotateScale(float radians, glm::vec2 scale);
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p);
} // namespace ui2d

} // namespace eng
