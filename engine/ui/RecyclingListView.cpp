#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Loader.h"
#include "engine/core/Log.h"
#include "engine/ui/ListItemView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiSystem.h"

namespace eng {

ENG_REFLECT(RecyclingListView, Component) {
  f("scrollRect", &RecyclingListView::scrollRect);
  f("itemTemplate", &RecyclingListView::itemTemplate);
  f("itemHeight", &RecyclingListView::itemHeight);
  f("spacing", &RecyclingListView::spacing);
  f("paddingTop", &RecyclingListView::paddingTop);
  f("paddingBottom", &RecyclingListView::paddingBottom);
}

namespace {
float Valid(float h) { return std::isfinite(h) && h > 0 ? h : 0.0f; }
} // namespace

ScrollRect* RecyclingListView::scroll() const {
  if (ScrollRect* s = scrollRect.Get()) return s;
  return UiFind<ScrollRect, kUiScroll>(object());
}

// ---- Items ----------------------------------------------------------------------

void RecyclingListView::SetItemCount(int count) {
  count_ = std::max(count, 0);
  tops_.clear();
  rebindAll_ = true; // a new list: views showing an index now show other data
}

void RecyclingListView::AddItem(float height) {
  if (height >= 0 && tops_.empty()) { // first custom height: switch to per-item heights
    tops_.reserve(std::size_t(count_) + 1024);
    for (int i = 0; i <= count_; ++i) tops_.push_back(double(i) * Valid(itemHeight));
  }
  if (!tops_.empty()) tops_.push_back(tops_.back() + (height >= 0 ? Valid(height) : Valid(itemHeight)));
  ++count_;
}

void RecyclingListView::SetItemHeights(std::vector<float> heights) {
  rebindAll_ = true;
  count_ = static_cast<int>(heights.size());
  tops_.assign(heights.size() + 1, 0.0);
  for (std::size_t i = 0; i < heights.size(); ++i) tops_[i + 1] = tops_[i] + Valid(heights[i]);
}

void RecyclingListView::SetItemHeight(int index, float height) {
  if (index < 0 || index >= count_) return;
  if (tops_.empty()) {
    std::vector<float> heights(std::size_t(count_), itemHeight);
    heights[std::size_t(index)] = height;
    return SetItemHeights(std::move(heights));
  }
  const double delta = Valid(height) - (tops_[std::size_t(index) + 1] - tops_[std::size_t(index)]);
  for (std::size_t i = std::size_t(index) + 1; i < tops_.size(); ++i) tops_[i] += delta;
}

float RecyclingListView::ItemHeight(int index) const {
  if (tops_.empty() || index < 0 || index >= count_) return Valid(itemHeight);
  return float(tops_[std::size_t(index) + 1] - tops_[std::size_t(index)]);
}

float RecyclingListView::ItemTop(int index) const {
  const float gaps = spacing * float(index);
  if (tops_.empty()) return paddingTop + float(index) * Valid(itemHeight) + gaps;
  index = std::clamp(index, 0, count_);
  return paddingTop + float(tops_[std::size_t(index)]) + gaps;
}

float RecyclingListView::contentHeight() const {
  if (count_ == 0) return paddingTop + paddingBottom;
  return ItemTop(count_) - spacing + paddingBottom;
}

int RecyclingListView::IndexAt(float y) const {
  if (count_ == 0) return 0;
  if (tops_.empty()) {
    const float step = Valid(itemHeight) + spacing;
    if (step <= 0) return 0;
    return std::clamp(static_cast<int>(std::floor((y - paddingTop) / step)), 0, count_ - 1);
  }
  // The last item whose top is at or above y.
  int lo = 0, hi = count_ - 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (ItemTop(mid) <= y) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// ---- Views ----------------------------------------------------------------------

SceneObject* RecyclingListView::MakeView(SceneObject& content) {
  if (viewFactory) return viewFactory(content);
  if (itemTemplate) return Instantiate(*itemTemplate, &content);
  if (!made_) Log::Error("RecyclingListView on '" + name() + "': no item template and no view factory");
  made_ = true;
  return nullptr;
}

void RecyclingListView::PlaceView(View& v) const {
  RectTransform* rt = v.object ? UiFind<RectTransform, kUiRect>(*v.object) : nullptr;
  if (!rt) return;
  if (rt->anchorMin() != glm::vec2(0, 1) || rt->anchorMax() != glm::vec2(1, 1)) {
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetSizeDelta({0, rt->sizeDelta().y});
    rt->SetAnchoredPosition({0, rt->anchoredPosition().y});
  }
  rt->DriveAlong(1, ItemTop(v.index), ItemHeight(v.index));
}

void RecyclingListView::Bind(View& v, int index) {
  v.index = index;
  SceneObject* o = v.object.Get();
  if (!o) return;
  PlaceView(v);
  if (!o->activeSelf()) o->SetActive(true);
  for (const auto& c : o->GetComponentsInChildren<ListItemView>(false)) c->OnUpdateItem(index);
  if (onBindItem) onBindItem(*o, index);
}

SceneObject* RecyclingListView::ViewFor(int index) const {
  for (const auto& v : views_)
    if (v.index == index && v.object) return v.object.Get();
  return nullptr;
}

void RecyclingListView::ScrollToItem(int index, float alignment) {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  const RectTransform* view = s ? s->viewRect() : nullptr;
  if (!content || !view || count_ == 0) return;
  index = std::clamp(index, 0, count_ - 1);
  UpdateContentSize();
  const float viewHeight = view->size().y;
  const float wanted = ItemTop(index) - std::clamp(alignment, 0.0f, 1.0f) * (viewHeight - ItemHeight(index));
  const float y = std::clamp(wanted, 0.0f, std::max(0.0f, contentHeight() - viewHeight));
  content->SetAnchoredPosition({content->anchoredPosition().x, y});
  s->StopMovement();
}

void RecyclingListView::RefreshAll() { rebindAll_ = true; }

void RecyclingListView::UpdateContentSize() {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  if (!content) return;
  // The content hangs from the viewport's top and is as tall as the items.
  if (content->anchorMin().y != 1 || content->anchorMax().y != 1 || content->pivot().y != 1) {
    content->SetAnchors({content->anchorMin().x, 1}, {content->anchorMax().x, 1});
    content->SetPivot({content->pivot().x, 1});
  }
  const float height = contentHeight();
  if (content->sizeDelta().y != height) content->DriveSizeAlong(1, height);
}

void RecyclingListView::Refresh() {
  ScrollRect* s = scroll();
  RectTransform* content = s ? s->content.Get() : nullptr;
  const RectTransform* view = s ? s->viewRect() : nullptr;
  if (!content || !view) return;
  UpdateContentSize();

  const float viewHeight = view->size().y;
  const float scrolled = content->anchoredPosition().y;
  first_ = std::max(0, IndexAt(scrolled) - 1);
  last_ = count_ == 0 ? -1 : std::min(count_ - 1, IndexAt(scrolled + viewHeight) + 1);

  // Keep the views already showing an item in sight; free the others.
  std::vector<View*> free;
  for (auto& v : views_) {
    if (!v.object) continue;
    if (rebindAll_ || v.index < first_ || v.index > last_) {
      v.index = -1;
      free.push_back(&v);
    } else {
      PlaceView(v);
    }
  }
  rebindAll_ = false;
  for (int i = first_; i <= last_; ++i) {
    if (ViewFor(i)) continue;
    if (free.empty()) {
      SceneObject* made = MakeView(content->object());
      if (!made) break;
      views_.push_back({Ref<SceneObject>(made), -1});
      free.push_back(&views_.back());
      // views_ may have moved: collect the free ones again.
      free.clear();
      for (auto& v : views_)
        if (v.object && v.index < 0) free.push_back(&v);
    }
    View* v = free.back();
    free.pop_back();
    Bind(*v, i);
  }
  for (View* v : free)
    if (SceneObject* o = v->object.Get(); o && o->activeSelf()) o->SetActive(false);
  std::erase_if(views_, [](const View& v) { return !v.object; });
}

void RecyclingListView::OnEnable() {
  views_.reserve(32);
  Engine::Current().Module<UiSystem>().Register(this);
}

void RecyclingListView::OnDisable() {
  if (UiSystem* ui = UiSystem::Find()) ui->Unregister(this);
}

} // namespace eng
