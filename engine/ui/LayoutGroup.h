#pragma once
// Arranges the active children of its object in a row or a column (see
// VerticalLayoutGroup, HorizontalLayoutGroup).
//
// Along the main axis children follow each other from the padding edge,
// `spacing` apart. With `controlChildSize` on an axis the group sets each
// child's size there: from its minimum up to its preferred size as room
// allows, plus a share of the spare room by flexibility (`childForceExpand`
// gives every child a flexibility of at least 1). Without it, children keep
// their size. Whatever room is still spare places the children by
// `childAlignment`. The group's own layout sizes (what a content-size fitter
// reads) are its padding plus its children's.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class RectTransform;

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0; ///< Reference pixels. [>= 0]
  static void Reflect(Fields<UiPadding>& f);
};

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
public:
  ENG_TYPE(LayoutGroup)

  UiPadding padding;
  float spacing = 0; ///< Gap between children, reference pixels. [any]
  UiTextAlign childAlignment = UiTextAlign::TopLeft;
  bool controlChildWidth = false;     ///< Set children's widths.
  bool controlChildHeight = false;    ///< Set children's heights.
  bool childForceExpandWidth = true;  ///< Children share spare width.
  bool childForceExpandHeight = true; ///< Children share spare height.

  virtual bool isVertical() const { return true; }

  // Layout side (axis 0 = x, 1 = y).
  LayoutSizes Measure(int axis) const;
  void Arrange(int axis) const;

  void SetSpacing(float s);
  void SetPadding(const UiPadding& p);
  void OnEnable() override;
  void OnDisable() override;

protected:
  void Dirty();
};

// An object's layout sizes along an axis (0 = x): its group's content, its
// graphics' preferred sizes, and its LayoutElement's overrides.
LayoutSizes LayoutSizesOf(const SceneObject& object, int axis);

} // namespace eng
