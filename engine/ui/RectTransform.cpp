#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenToWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(RectTransform, Component) {
  f("anchorMin", &RectTransform::anchorMin_);
  f("anchorMax", &RectTransform::anchorMax_);
  f("pivot", &RectTransform::pivot_);
  f("anchoredPosition", &RectTransform::anchoredPosition_);
  f("size", &RectTransform::sizeDelta_);
}

namespace ui2d {
glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}
glm::mat3 RotateScale(float radians, glm::vec2 scale) {
  // Most of the UI is not turned: no trigonometry for it (the same bits).
  const bool still = radians == 0;
  const float c = still ? 1.0f : std::cos(radians), s = still ? radians : std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
} // namespace ui2d

void RectTransform::SetAnchorMin(glm::vec2 v) {
  anchorMin_ = v;
  MarkLayoutDirty();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
  anchorMax_ = v;
  MarkLayoutDirty();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  MarkLayoutDirty();
}
void RectTransform::SetPivot(glm::vec2 v) {
  pivot_ = v;
  MarkLayoutDirty();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  MarkLayoutDirty();
}

glm::vec2 RectTransform::parentSize() const {
  const RectTransform* p = parentRect();
  return p ? p->size() : glm::vec2(0, 0);
}

void RectTransform::SetSize(glm::vec2 size) { SetSizeDelta(size - (anchorMax_ - anchorMin_) * parentSize()); }

void RectTransform::SetSizeAlong(int axis, float size) {
  glm::vec2 d = sizeDelta_;
  d[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize()[axis];
  SetSizeDelta(d);
}

void RectTransform::DriveSizeAlong(int axis, float size) {
  sizeDelta_[axis] = size - (anchorMax_[axis] - anchorMin_[axis]) * parentSize()[axis];
}

void RectTransform::DriveAlong(int axis, float inset, float size) {
  anchorMin_[axis] = anchorMax_[axis] = axis == 0 ? 0.0f : 1.0f;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = axis == 0 ? inset + size * pivot_.x : -(inset + size * (1 - pivot_.y));
}

RectTransform::Placement RectTransform::PlaceIn(glm::vec2 parentSize, glm::vec2 parentPivot) const {
  const glm::vec2 parentMin = -parentPivot * parentSize;
  const glm::vec2 a = parentMin + anchorMin_ * parentSize;
  const glm::vec2 b = parentMin + anchorMax_ * parentSize;
  return {a + (b - a) * pivot_ + anchoredPosition_, b - a + sizeDelta_};
}

glm::mat3 RectTransform::LocalMatrix(const Placement& p) const {
  const Transform& t = object().transform();
  const glm::vec3 xAxis = t.localRotation * glm::vec3(1, 0, 0);
  const float angle = xAxis.y == 0 && xAxis.x > 0 ? xAxis.y : std::atan2(xAxis.y, xAxis.x); // atan2(±0, x > 0) is ±0
  return ui2d::Translate(p.pivotPosition + glm::vec2(t.localPosition)) *
      ui2d::RotateScale(angle, glm::vec2(t.localScale));
}

RectTransform* RectTransform::parentRect() const {
  for (SceneObject* o = object().parent(); o; o = o->parent())
    if (auto* rt = UiFind<RectTransform, kUiRect>(*o)) return rt;
  return nullptr;
}

Canvas* RectTransform::canvas() const { return object().GetComponentInParent<Canvas>(); }

bool RectTransform::isCanvasRoot() const {
  const Canvas* c = UiFind<Canvas, kUiCanvas>(object());
  return c && c->isRoot();
}

Rect2 RectTransform::rect() const {
  glm::vec2 size = sizeDelta_;
  if (const Canvas* c = UiFind<Canvas, kUiCanvas>(object()); c && c->isRoot()) size = c->canvasSize();
  else if (const RectTransform* p = parentRect()) size = PlaceIn(p->size(), p->pivot()).size;
  return {-pivot_ * size, size};
}

namespace {

// The canvas matrix of `rt`, and its size on the way (what rt.size() reads):
// each parent's size comes from the level above instead of a walk of its own.
glm::mat3 CanvasMatrixOf(const RectTransform& rt, glm::vec2& size) {
  if (rt.isCanvasRoot()) {
    size = rt.size();
    return ui2d::Translate(rt.pivot() * size);
  }
  if (const RectTransform* p = rt.parentRect()) {
    glm::vec2 parentSize;
    const glm::mat3 above = CanvasMatrixOf(*p, parentSize);
    const RectTransform::Placement placement = rt.PlaceIn(parentSize, p->pivot());
    size = placement.size;
    return above * rt.LocalMatrix(placement);
  }
  size = rt.sizeDelta();
  return rt.LocalMatrix({glm::vec2(0, 0), size});
}

} // namespace

glm::mat3 RectTransform::CanvasMatrix() const {
  glm::vec2 size;
  return CanvasMatrixOf(*this, size);
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
  const Rect2 r = rect();
  const glm::mat3 m = CanvasMatrix();
  return {ui2d::Apply(m, r.min), ui2d::Apply(m, {r.min.x, r.max().y}), ui2d::Apply(m, r.max()),
          ui2d::Apply(m, {r.max().x, r.min.y})};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<glm::vec3, 4> out{};
  const auto corners = CanvasCorners();
  Canvas* c = canvas();
  Canvas* root = c ? c->rootCanvas() : nullptr;
  for (int i = 0; i < 4; ++i) {
    if (root && root->worldSpace()) out[i] = glm::vec3(root->WorldMatrix() * glm::vec4(corners[i], 0, 1));
    else out[i] = glm::vec3(corners[i] * (root ? root->scaleFactor() : 1.0f), 0);
  }
  return out;
}

glm::vec2 RectTransform::ScreenCenter() const {
  const auto corners = GetWorldCorners();
  const glm::vec3 center = (corners[0] + corners[2]) * 0.5f;
  Canvas* c = canvas();
  Canvas* root = c ? c->rootCanvas() : nullptr;
  if (root && root->worldSpace()) {
    EventSystem* events = EventSystem::Find();
    if (events && events->worldCamera()) {
      auto* input = Engine::Current().FindModule<Input>();
      const glm::vec2 screen = input ? input->screenSize() : glm::vec2(1080, 1920);
      if (auto p = ScreenToWorld::WorldToScreen(center, screen, *events->worldCamera())) return *p;
    }
  }
  return glm::vec2(center);
}

void RectTransform::MarkLayoutDirty() {
  if (UiSystem* ui = UiSystem::Get()) ui->MarkLayoutDirty(*this);
}

void RectTransform::ParentLayoutDirty() { MarkLayoutDirty(); }
void RectTransform::OnEnable() { ParentLayoutDirty(); }
void RectTransform::OnDisable() { ParentLayoutDirty(); }

} // namespace eng
