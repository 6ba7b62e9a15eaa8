/*
 * Lays the content's active children side by side, one viewport wide each, and brings the scroll
 * to rest on a page. UpdateLayout places the pages, PositionOf turns a page number into a content
 * position, and GoToPage starts a slide that Step advances by the time passed. A drag cancels the
 * slide, its end picks the next target, and in between Step keeps the current page in line with
 * what is shown. Registration with UiSystem lasts while the component is enabled.
 */
#include "engine/ui/PagingView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(PagingView, Component) {
  f("scrollRect", &PagingView::scrollRect);
  f("snapDuration", &PagingView::snapDuration);
  f("flickSpeed", &PagingView::flickSpeed);
}

namespace {
// A page's number is its index in this list, so hiding a child renumbers the pages after it.
std::vector<RectTransform*> Pages(const RectTransform& content) {
  std::vector<RectTransform*> out;
  for (const auto& c : content.object().children())
    if (c->activeSelf() && !c->destroying())
      if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}
} // namespace

ScrollRect* PagingView::scroll() const {
  if (ScrollRect* s = scrollRect.Get()) return s;
  return UiFind<ScrollRect, kUiScroll>(object());
}

int PagingView::pageCount() const {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  return content ? static_cast<int>(Pages(*content).size()) : 0;
}

float PagingView::PageWidth() const {
  ScrollRect* s = scroll();
  const RectTransform* view = s ? s->viewRect() : nullptr;
  return view ? view->size().x : 0.0f;
}

void PagingView::UpdateLayout() {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return;
  const float width = PageWidth();
  const auto pages = Pages(*content);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    RectTransform* page = pages[i];
    // Stretches the page over the content's full height; zero size delta and position leave no
    // offset from the anchors. A page already stretched is left as it is.
    if (page->anchorMin().y != 0 || page->anchorMax().y != 1) {
      page->SetAnchors({page->anchorMin().x, 0}, {page->anchorMax().x, 1});
      page->SetSizeDelta({page->sizeDelta().x, 0});
      page->SetAnchoredPosition({page->anchoredPosition().x, 0});
    }
    // With a viewport 300 wide, page 2 starts at 600.
    page->DriveAlong(0, float(i) * width, width);
  }
  content->DriveSizeAlong(0, float(pages.size()) * width);
  // GoToPage and Step compare this with the live count to notice added, removed or hidden pages.
  laidOutPages_ = static_cast<int>(pages.size());
}

float PagingView::PositionOf(int page) const {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return 0;
  // Content x that puts the page's left edge on the viewport's left edge.
  const Rect2 bounds = s->contentBounds(), view = s->viewBounds();
  // Shifts the present position by the distance between the two edges. With position and bounds
  // both at -300, the view at 0 and width 300, page 2 gives -300 + 0 - (-300 + 600) = -600.
  return content->anchoredPosition().x + view.min.x - (bounds.min.x + float(page) * PageWidth());
}

void PagingView::SetCurrent(int page) {
  if (page == current_) return;
  current_ = page;
  OnPageChanged.Raise(page);
}

void PagingView::GoToPage(int page, bool animate) {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  const int count = pageCount();
  if (!content || count == 0) return;
  // PositionOf reads the content's bounds, so new pages must be laid out before the target is
  // computed.
  if (laidOutPages_ != count) UpdateLayout();
  page = std::clamp(page, 0, count - 1);
  // Leftover scroll speed would otherwise keep moving the content against the slide.
  s->StopMovement();
  snapFrom_ = content->anchoredPosition().x;
  snapTo_ = PositionOf(page);
  snapTime_ = 0;
  // A duration of zero or less jumps at once, which also keeps Step from dividing by it.
  snapping_ = animate && snapDuration > 0;
  if (!snapping_) content->SetAnchoredPosition({snapTo_, content->anchoredPosition().y});
  // Raised as the slide starts, not when it arrives.
  SetCurrent(page);
}

void PagingView::OnBeginDrag(const PointerEvent&) { snapping_ = false; }

void PagingView::OnEndDrag(const PointerEvent&) {
  ScrollRect* s = scroll();
  const float width = PageWidth();
  if (!s || width <= 0) return;
  const float speed = s->velocity().x;
  int target = current_;
  if (std::abs(speed) > flickSpeed) {
    target = current_ + (speed < 0 ? 1 : -1); // content moving left shows the next page
  } else {
    // Pages scrolled past, as a fraction: content starting 450 left of the view at width 300 gives
    // 1.5, which rounds to page 2.
    const float shown = (s->viewBounds().min.x - s->contentBounds().min.x) / width;
    target = static_cast<int>(std::lround(shown));
  }
  // The target may lie one past either end here; GoToPage clamps it, so a flick beyond the last
  // page slides back.
  GoToPage(target, true);
}

void PagingView::Step(float dt) {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return;
  if (laidOutPages_ != pageCount()) UpdateLayout();
  if (snapping_) {
    snapTime_ += dt;
    const float k = std::min(1.0f, snapTime_ / snapDuration);
    // Starts fast and slows towards the end: at half the time, 1 - 0.125 = 0.875 of the way is
    // done.
    const float eased = 1 - (1 - k) * (1 - k) * (1 - k);
    content->SetAnchoredPosition({snapFrom_ + (snapTo_ - snapFrom_) * eased, content->anchoredPosition().y});
    s->StopMovement();
    if (k >= 1) snapping_ = false;
  } else if (s->dragging() && PageWidth() > 0) {
    const float shown = (s->viewBounds().min.x - s->contentBounds().min.x) / PageWidth();
    // The inner max keeps the upper bound at 0 when there are no pages, as clamp needs a range
    // that isn't reversed.
    SetCurrent(std::clamp(static_cast<int>(std::lround(shown)), 0, std::max(0, pageCount() - 1)));
  }
}

void PagingView::OnEnable() { Engine::Current().Module<UiSystem>().Register(this); }
void PagingView::OnDisable() {
  // Stops a half-done slide from resuming when the component is enabled again.
  snapping_ = false;
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

} // namespace eng
