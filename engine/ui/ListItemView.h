#pragma once
// A view of a recycling list implements this to be told which item to show.
// The list calls OnUpdateItem(i) when the view starts showing item i, and
// again only on a full refresh, never while it keeps showing the same item.
namespace eng {

class ListItemView {
public:
  virtual ~ListItemView() = default;
  virtual void OnUpdateItem(int index) = 0;
};

} // namespace eng
