/*
 * Walks a canvas's object tree parent first, handing each visited object to a callback with its
 * matrix, size, group state and clip already worked out. State passes down by copying the parent's
 * UiNode, so a change made for one branch does not reach its siblings. Node matrices have y up,
 * while clips and draw items have y down, and the canvas height converts between them. PlaceNode
 * turns a node into a draw item, and NodeContains tests a point against one.
 */
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRoles.h"

namespace eng {
namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
  UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  // For x ranges 0..10 and 20..30, min is 20 and max would be 10. Raising max to 20 leaves a
  // rectangle of no width.
  r.max = glm::max(r.max, r.min); // empty, never inverted
  return r;
}

// The node's axis-aligned bounds in draw space.
UiRect Bounds(const UiNode& n, float canvasHeight) {
  // The local origin is the pivot, so a 100 wide node with pivot 0.5 spans -50..50. A rotated node
  // yields the upright box around its corners, which is larger than the node itself.
  const glm::vec2 lo = -n.pivot * n.size, hi = lo + n.size;
  const glm::vec2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
  UiRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
  for (const auto& c : corners) {
    glm::vec2 p = ui2d::Apply(n.matrix, c);
    p.y = canvasHeight - p.y;
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

void ApplyGroup(const CanvasGroup* g, UiNode& n) {
  if (!g || !g->enabled()) return;
  // Replaces what came from above instead of combining with it, so such a group can be opaque or
  // interactable under a parent that is not.
  if (g->ignoreParentGroups) {
    n.alpha = g->alpha;
    n.interactable = g->interactable;
    n.blocksRaycasts = g->blocksRaycasts;
    return;
  }
  n.alpha *= g->alpha;
  n.interactable = n.interactable && g->interactable;
  n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
}

class Walker {
public:
  Walker(float canvasHeight, const std::function<void(const UiNode&)>& visit) : height_(canvasHeight), visit_(visit) {}

  void Node(SceneObject& o, UiNode n) {
    // The visit comes before this object's own clip is applied, so a mask is clipped by the masks
    // above it but not by itself.
    visit_(n);
    std::size_t pushed = 0;
    bool masked = false;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      const std::uint32_t roles = UiRolesOf(*c);
      masked = masked || (roles & kUiMask);
      if (roles & kUiScroll) {
        const RectTransform* v = static_cast<const ScrollRect*>(c.get())->viewRect();
        // The viewport is usually met further down the tree, so it is remembered while the scroll
        // view's subtree is walked. With no view rectangle the scroll view's own object serves,
        // and the check below finds it at once.
        viewports_.push_back(v ? &v->object() : &o);
        ++pushed;
      }
    }
    if (masked || IsViewport(o)) {
      const UiRect b = Bounds(n, height_);
      n.clip = n.clipped ? Intersect(n.clip, b) : b;
      n.clipped = true;
    }
    for (const auto& child : o.children()) Child(*child, n);
    // Drops just the entries this object pushed, so the list again matches the scroll views above
    // it.
    viewports_.resize(viewports_.size() - pushed);
  }

private:
  bool IsViewport(const SceneObject& o) const {
    return std::find(viewports_.begin(), viewports_.end(), &o) != viewports_.end();
  }

  void Child(SceneObject& o, const UiNode& parent) {
    if (!o.activeSelf() || o.destroying()) return;
    const RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    for (const auto& c : o.components()) {
      const std::uint32_t roles = UiRolesOf(*c);
      if (roles & kUiCanvas) {
        const auto* canvas = static_cast<const Canvas*>(c.get());
        // Drops the canvas with everything below it. An enabled nested canvas that is not in world
        // space is walked as part of this one.
        if (!canvas->enabled() || canvas->worldSpace()) return;
      }
      if ((roles & kUiRect) && !rt) rt = static_cast<const RectTransform*>(c.get());
      if ((roles & kUiGroup) && !group) group = static_cast<const CanvasGroup*>(c.get());
    }
    // An object without a RectTransform keeps its parent's matrix, size and pivot, so its children
    // are placed as if directly under that parent.
    UiNode n = parent;
    n.object = &o;
    if (rt) {
      const auto place = rt->PlaceIn(parent.size, parent.pivot);
      n.matrix = parent.matrix * rt->LocalMatrix(place);
      n.size = place.size;
      n.pivot = rt->pivot();
    }
    ApplyGroup(group, n);
    Node(o, n);
  }

  float height_;
  const std::function<void(const UiNode&)>& visit_;
  std::vector<const SceneObject*> viewports_;
};

} // namespace

void WalkCanvas(Canvas& root, const std::function<void(const UiNode&)>& visit) {
  SceneObject& o = root.object();
  if (!o.activeInHierarchy() || !root.enabled()) return;
  UiNode n;
  n.object = &o;
  n.size = root.canvasSize();
  if (const RectTransform* rt = root.rectTransform()) n.pivot = rt->pivot();
  // Puts the canvas's bottom-left corner at (0, 0): a 1080 x 1920 canvas with pivot 0.5 has its
  // origin at (540, 960).
  n.matrix = ui2d::Translate(n.pivot * n.size);
  const auto groups = CanvasGroup::Of(o);
  n.alpha = groups.alpha;
  n.interactable = groups.interactable;
  n.blocksRaycasts = groups.blocksRaycasts;
  Walker(n.size.y, visit).Node(o, n);
}

UiDrawItem PlaceNode(const UiNode& n, float canvasHeight) {
  const glm::vec2 origin = ui2d::Apply(n.matrix, {0, 0});
  const glm::vec2 ax(n.matrix[0]), ay(n.matrix[1]);
  const glm::vec2 size = glm::max(n.size, glm::vec2(0)) * glm::vec2(glm::length(ax), glm::length(ay));
  const glm::vec2 pivotDraw(origin.x, canvasHeight - origin.y);
  UiDrawItem item;
  // The rectangle is the unrotated one, with the rotation kept apart. On a canvas 1920 high,
  // origin (540, 960), size 200 x 100 and pivot (0.5, 0) give min (440, 860) and max (640, 960),
  // with the pivot flipped to (0.5, 1).
  item.rect.min = {pivotDraw.x - n.pivot.x * size.x, pivotDraw.y - (1 - n.pivot.y) * size.y};
  item.rect.max = item.rect.min + size;
  item.pivot = {n.pivot.x, 1 - n.pivot.y};
  // Angles grow counterclockwise with y up, but the draw item counts clockwise, hence the sign.
  item.rotationDegrees = -glm::degrees(std::atan2(ax.y, ax.x));
  item.color = {1, 1, 1, n.alpha};
  item.clipped = n.clipped;
  item.clip = n.clip;
  return item;
}

bool NodeContains(const UiNode& n, glm::vec2 p, float canvasHeight) {
  if (n.clipped) {
    // The point comes with y up and the clip is stored with y down, so it is flipped for this test
    // alone.
    const glm::vec2 d(p.x, canvasHeight - p.y);
    if (d.x < n.clip.min.x || d.y < n.clip.min.y || d.x > n.clip.max.x || d.y > n.clip.max.y) return false;
  }
  const float det = glm::determinant(n.matrix);
  // A node scaled to nothing has no inverse matrix, so it counts as not hit.
  if (std::abs(det) < 1e-12f) return false;
  const glm::vec2 local = ui2d::Apply(glm::inverse(n.matrix), p);
  const Rect2 r{-n.pivot * n.size, n.size};
  return r.Contains(local);
}

} // namespace eng
