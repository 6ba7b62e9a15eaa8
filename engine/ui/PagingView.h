#pragma once
// A horizontal strip of pages, one viewport wide each, that snaps to a page.
//
// It sits on a horizontal ScrollRect; the active children of the content are
// the pages, laid out left to right at the viewport's size. When a drag ends
// it snaps to the nearest page, or to the next one in the flick's direction
// when the finger was moving faster than `flickSpeed`. GoToPage snaps in
// `snapDuration` seconds (unscaled, ease out) or at once. OnPageChanged(i) is
// raised when the current page changes, by a snap or a drag.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class ScrollRect;

class PagingView : public Component, public PointerHandler {
public:
  ENG_TYPE(PagingView)

  Ref<ScrollRect> scrollRect; ///< None = the ScrollRect on this object.
  float snapDuration = 0.25f; ///< Seconds to settle on a page. [>= 0]
  float flickSpeed = 500;     ///< Reference pixels per second that flick to the next page. [>= 0]

  Event<int> OnPageChanged;

  int currentPage() const { return current_; }
  int pageCount() const;
  void GoToPage(int page, bool animate = true);
  bool isSnapping() const { return snapping_; }
  // Lays the pages out now (after adding or removing pages).
  void UpdateLayout();

  std::uint32_t pointerEvents() const override { return kDrag; }
  void OnBeginDrag(const PointerEvent&) override;
  void OnEndDrag(const PointerEvent&) override;

  void Step(float unscaledDelta); // the UI step, after the scroll view's
  void OnEnable() override;
  void OnDisable() override;

private:
  ScrollRect* scroll() const;
  float PageWidth() const;
  float PositionOf(int page) const; // content x for a page
  void SetCurrent(int page);

  int current_ = 0;
  bool snapping_ = false;
  float snapFrom_ = 0, snapTo_ = 0, snapTime_ = 0;
  int laidOutPages_ = -1;
};

} // namespace eng
