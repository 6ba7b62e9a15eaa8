#pragma once
// A vertical list of any number of items shown by a handful of views.
//
// The list sits on a ScrollRect (vertical) and sets its content's height
// from the items. Only the items in sight (plus one either side) have a view;
// views are made from `itemTemplate` (or a factory set in code) as needed and
// reused for other items as they scroll out of sight. A view is asked to show
// item i through every ListItemView component on it and the `onBindItem`
// callback. Finding the items in sight costs O(1) with one item height and
// O(log n) with per-item heights, so 100,000 items cost what 100 do.
//
// Item i's top is at paddingTop + the heights (and spacing) of the items
// before it, counted down from the content's top; the content is anchored to
// the viewport's top edge.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

class ScrollRect;
class SceneObject;
class RectTransform;

class RecyclingListView : public Component {
public:
  ENG_TYPE(RecyclingListView)

  Ref<ScrollRect> scrollRect; ///< None = the ScrollRect on this object.
  TemplateRef itemTemplate;   ///< What a view is made from.
  float itemHeight = 100;     ///< Height of every item without per-item heights, reference pixels. [> 0]
  float spacing = 0;          ///< Gap between items, reference pixels. [>= 0]
  float paddingTop = 0;       ///< Reference pixels above the first item. [>= 0]
  float paddingBottom = 0;    ///< Reference pixels below the last item. [>= 0]

  std::function<void(SceneObject& view, int index)> onBindItem;
  std::function<SceneObject*(SceneObject& content)> viewFactory; ///< Makes a view under the content.

  int totalItemCount() const { return count_; }
  // A new set of items, every one `itemHeight` tall (drops per-item heights);
  // every view is asked to show its item again.
  void SetItemCount(int count);
  // Appends an item; with a height, switches to per-item heights.
  void AddItem(float height = -1);
  void SetItemHeight(int index, float height);
  void SetItemHeights(std::vector<float> heights);
  float ItemTop(int index) const; // from the content's top, reference pixels
  float ItemHeight(int index) const;
  float contentHeight() const;

  // Scrolls so that item `index` is at the top (alignment 0) or bottom (1) of the viewport.
  void ScrollToItem(int index, float alignment = 0);
  // Asks every live view to show its item again.
  void RefreshAll();
  int firstVisible() const { return first_; }
  int lastVisible() const { return last_; } // -1 when nothing is in sight
  int viewCount() const { return static_cast<int>(views_.size()); }
  // The view showing item `index`, or null.
  SceneObject* ViewFor(int index) const;

  // The UI step: the content's height first (before scroll views clamp to
  // it), then views bound to the items in sight.
  void UpdateContentSize();
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;

private:
  struct View {
    Ref<SceneObject> object;
    int index = -1;
  };
  ScrollRect* scroll() const;
  int IndexAt(float y) const;
  void Bind(View& v, int index);
  SceneObject* MakeView(SceneObject& content);
  void PlaceView(View& v) const;

  int count_ = 0;
  std::vector<double> tops_; // per-item heights: tops_[i] = top of item i; tops_[count] = end
  std::vector<View> views_;
  int first_ = 0, last_ = -1;
  bool rebindAll_ = false;
  bool made_ = false;
};

} // namespace eng
