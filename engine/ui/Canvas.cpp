/*
 * Works out how large a canvas is and how its pixels map to the screen or the world. Screen-space
 * canvases divide the screen size by scaleFactor; world-space ones take their rectangle and go
 * through WorldMatrix. Enabling and disabling a canvas registers it with UiSystem and removes it
 * again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(Canvas, Component) {
  f("renderMode", &Canvas::renderMode);
  f("sortOrder", &Canvas::sortOrder);
  f("referenceResolution", &Canvas::referenceResolution);
  f("screenMatchMode", &Canvas::screenMatchMode);
  f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  f("pixelsPerUnit", &Canvas::pixelsPerUnit);
}

bool Canvas::isRoot() const {
  if (worldSpace()) return true;
  const SceneObject* parent = object().parent();
  return !parent || !parent->GetComponentInParent<Canvas>();
}

// A canvas that is not a root has a parent with a canvas at or above it, so the chained lookups
// find one.
Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (!c->isRoot()) c = c->object().parent()->GetComponentInParent<Canvas>();
  return c;
}

float Canvas::scaleFactor() const {
  if (worldSpace()) return 1;
  UiSystem* ui = UiSystem::Find();
  const glm::vec2 screen = ui ? ui->screenSize() : referenceResolution;
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1));
  if (screenMatchMode == CanvasMatchMode::Expand) return std::min(screen.x / ref.x, screen.y / ref.y);
  const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
  // Blending logarithms balances opposite ratios: 2160 x 960 against 1080 x 1920 gives 1 and -1,
  // so a match of 0.5 yields scale 1, where averaging 2 and 0.5 would give 1.25.
  const float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
  return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::canvasSize() const {
  if (worldSpace()) {
    const RectTransform* rt = rectTransform();
    return rt ? glm::max(rt->sizeDelta(), glm::vec2(0)) : referenceResolution;
  }
  UiSystem* ui = UiSystem::Find();
  const glm::vec2 screen = ui ? ui->screenSize() : referenceResolution;
  return screen / scaleFactor();
}

glm::mat4 Canvas::WorldMatrix() const {
  const RectTransform* rt = rectTransform();
  const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
  const float units = pixelsPerUnit > 0 ? 1.0f / pixelsPerUnit : 0.01f;
  glm::mat4 m = object().transform().WorldMatrix();
  m = glm::scale(m, glm::vec3(units, units, units));
  // Applied to a point first: the pivot moves to the origin while still in pixels. With 200 x 100
  // pixels, a centred pivot and 100 pixels per unit, corner (0, 0) lands at (-1, -0.5) in the
  // object's space.
  return glm::translate(m, glm::vec3(-pivot * canvasSize(), 0));
}

RectTransform* Canvas::rectTransform() const { return UiFind<RectTransform, kUiRect>(object()); }

void Canvas::OnEnable() { Engine::Current().Module<UiSystem>().Register(this); }
void Canvas::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

} // namespace eng
