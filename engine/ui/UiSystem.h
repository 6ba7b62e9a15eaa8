#pragma once
// The UI engine module (`Engine::Current().Module<UiSystem>()`): the live
// canvases, the per-frame UI step and the draw lists for the renderer.
//
// Once per frame, at eng::Phase::Late (after every OnLateUpdate):
//   1. dirty layouts are rebuilt (only the layout roots marked since the last
//      pass; nothing is done when nothing changed);
//   2. scroll views move (inertia, elasticity, clamping) and raise their
//      value-changed events; paging views snap;
//   3. recycling lists bind views to the items that came into sight;
//   4. layouts dirtied by steps 2-3 are rebuilt.
// CollectDraws then gives the renderer every root canvas, lowest sort order
// first, each with its items back to front, canvas-group alpha multiplied in
// and clip rectangles for masks and scroll-view viewports.
//
// Text is measured through the installed TextMeasurer (the fixed metric
// until the renderer installs its fonts); picture sizes come from an
// optional source the renderer installs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class Engine;
class Canvas;
class RectTransform;
class ScrollRect;
class PagingView;
class RecyclingListView;
class SceneObject;
class Graphic;
class Input;

class UiSystem {
public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The module if it exists and the engine is not shutting down.
  static UiSystem* Find();
  // The module, made if needed (not while the engine shuts down).
  static UiSystem* Get();

  // ---- Screen and measuring ----
  glm::vec2 screenSize() const;                                 // from Input, in pixels
  void SetTextMeasurer(std::shared_ptr<TextMeasurer> measurer); // null restores the fixed metric
  TextMeasurer& measurer() { return *measurer_; }
  int measurerGeneration() const { return measurerGeneration_; }
  using SpriteSizeSource = std::function<std::optional<glm::vec2>(const std::string& sprite)>;
  void SetSpriteSizeSource(SpriteSizeSource source) { spriteSizes_ = std::move(source); }
  std::optional<glm::vec2> SpriteSize(const std::string& sprite) const;
  // The picture's handle in pixels from its bottom-left corner, from the
  // SpriteInfo beside it ("PICTURE.json"); empty when there is none.
  std::optional<glm::vec2> SpritePivot(const std::string& sprite) const;

  // ---- Frame ----
  void Step(); // the Late-phase step; public for tests and benchmarks
  void CollectDraws(std::vector<UiCanvasDraw>& out);

  // ---- Layout ----
  void MarkLayoutDirty(RectTransform& rt);
  // Rebuilds the layout `rt` belongs to now (a forced rebuild).
  void RebuildLayoutNow(RectTransform& rt);
  void RunLayout();
  // Brings every dirty layout up to date now (a forced canvas update).
  void ForceUpdateCanvases() { RunLayout(); }
  int layoutRebuilds() const { return layoutRebuilds_; } // layout roots rebuilt so far

  // ---- Registry (component side) ----
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void Register(ScrollRect* s);
  void Unregister(ScrollRect* s);
  void Register(PagingView* p);
  void Unregister(PagingView* p);
  void Register(RecyclingListView* l);
  void Unregister(RecyclingListView* l);
  std::vector<Canvas*> RootCanvases() const; // enabled and active, in draw order

private:
  Engine& engine_;
  Input& input_;
  int hook_ = 0;
  std::shared_ptr<TextMeasurer> measurer_;
  int measurerGeneration_ = 0;
  SpriteSizeSource spriteSizes_;
  std::vector<Canvas*> canvases_;
  std::vector<ScrollRect*> scrollRects_;
  std::vector<PagingView*> pagers_;
  std::vector<RecyclingListView*> lists_;
  std::vector<Ref<RectTransform>> dirty_;
  int layoutRebuilds_ = 0;
  UiSystem* previous_ = nullptr;
  static inline UiSystem* current_ = nullptr; // the latest engine's, to skip module lookups
};

// Fills `out` with this frame's draw lists (see UiSystem::CollectDraws).
void CollectUiDraws(std::vector<UiCanvasDraw>& out);

} // namespace eng
