#pragma once
// A walk over the live objects of a root canvas, depth first, parents before
// children (the draw order), carrying what each object inherits: its place
// on the canvas, the canvas groups' alpha and switches, and the clip
// rectangle of masks and scroll-view viewports above it. Drawing and
// raycasting both use it, so what is hit is exactly what is drawn.
#include <functional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiDrawList.h"

namespace eng {

class Canvas;
class SceneObject;

struct UiNode {
  SceneObject* object = nullptr;
  glm::mat3 matrix{1.0f}; // local (relative to the pivot) -> canvas space
  glm::vec2 size{0, 0};
  glm::vec2 pivot{0.5f, 0.5f};
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  UiRect clip; // draw space: canvas pixels, y down
};

// Calls `visit` for each active object under `root` (root included); a
// nested canvas that is disabled or world space ends its branch.
void WalkCanvas(Canvas& root, const std::function<void(const UiNode&)>& visit);

// The node's rectangle as the renderer wants it (y down, rotation about the pivot).
UiDrawItem PlaceNode(const UiNode& node, float canvasHeight);
// Whether a canvas-space point is inside the node's rectangle and clip.
bool NodeContains(const UiNode& node, glm::vec2 canvasPoint, float canvasHeight);

} // namespace eng
