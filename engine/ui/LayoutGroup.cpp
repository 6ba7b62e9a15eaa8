/*
 * Measures and places the children of a row or column, one axis at a time. Children collects the
 * taking-part children with their sizes, and both Measure and Arrange start from that list. For
 * controlled children the sizes come from LayoutSizesOf, which measures a nested group in turn, so
 * sizes flow up from the innermost group. Arrange then hands positions and sizes down through
 * DriveAlong, using the group's own current size, which must be settled first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void UiPadding::Reflect(Fields<UiPadding>& f) {
  f("left", &UiPadding::left)("right", &UiPadding::right)("top", &UiPadding::top)("bottom", &UiPadding::bottom);
}

ENG_REFLECT(LayoutGroup, Component) {
  f("padding", &LayoutGroup::padding);
  f("spacing", &LayoutGroup::spacing);
  f("childAlignment", &LayoutGroup::childAlignment);
  f("controlChildWidth", &LayoutGroup::controlChildWidth);
  f("controlChildHeight", &LayoutGroup::controlChildHeight);
  f("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
  f("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

namespace {

// The cast also matches derived types, so asking for LayoutGroup finds a row or a column. The
// first enabled match in component order wins.
template <class T> const T* EnabledOn(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

struct Child {
  RectTransform* rt;
  LayoutSizes sizes;
};

float PaddingStart(const UiPadding& p, int axis) { return axis == 0 ? p.left : p.top; }
float PaddingSum(const UiPadding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }

// Share of spare room placed before the children: 0, 0.5 or 1 (x from the
// left, y from the top).
float AlignFactor(UiTextAlign a, int axis) {
  // Relies on the alignments being numbered row by row, three to a row: value 5 gives 5 % 3 = 2,
  // so 1 on x, and 5 / 3 = 1, so 0.5 on y.
  const int i = static_cast<int>(a);
  return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}

} // namespace

LayoutSizes LayoutSizesOf(const SceneObject& o, int axis) {
  LayoutSizes s;
  if (const LayoutGroup* g = EnabledOn<LayoutGroup>(o)) s = g->Measure(axis);
  // A graphic without a preferred size returns -1, which loses to the starting 0.
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
      s.preferred = std::max(s.preferred, g->PreferredSize(axis));
  if (const LayoutElement* e = EnabledOn<LayoutElement>(o)) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flex = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Set values replace what was measured, so an element can also make an object smaller than its
    // content.
    if (min >= 0) s.min = min;
    if (pref >= 0) s.preferred = pref;
    if (flex >= 0) s.flexible = flex;
  }
  // Keeps preferred at or above min, which the blend in Arrange depends on.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

namespace {

std::vector<Child> Children(const LayoutGroup& g, int axis) {
  std::vector<Child> out;
  const bool control = axis == 0 ? g.controlChildWidth : g.controlChildHeight;
  const bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
  for (const auto& c : g.object().children()) {
    if (!c->activeSelf() || c->destroying()) continue;
    RectTransform* rt = c->GetComponent<RectTransform>();
    if (!rt || !rt->enabled()) continue;
    if (const LayoutElement* e = EnabledOn<LayoutElement>(*c); e && e->ignoreLayout) continue;
    LayoutSizes s;
    if (control) {
      s = LayoutSizesOf(*c, axis);
    } else {
      // With min and preferred equal, a lack of room can't shrink the slot of a child that keeps
      // its size.
      s.min = s.preferred = rt->size()[axis];
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    out.push_back({rt, s});
  }
  return out;
}

} // namespace

LayoutSizes LayoutGroup::Measure(int axis) const {
  const auto children = Children(*this, axis);
  // True for y in a column and for x in a row. Sizes add up along this axis; across it the largest
  // child counts.
  const bool main = (axis == 1) == isVertical();
  LayoutSizes s;
  for (const auto& c : children) {
    if (main) {
      s.min += c.sizes.min;
      s.preferred += c.sizes.preferred;
      s.flexible += c.sizes.flexible;
    } else {
      s.min = std::max(s.min, c.sizes.min);
      s.preferred = std::max(s.preferred, c.sizes.preferred);
      s.flexible = std::max(s.flexible, c.sizes.flexible);
    }
  }
  // Gaps lie only between children: three children 10 apart add 20.
  if (main && children.size() > 1) {
    s.min += spacing * float(children.size() - 1);
    s.preferred += spacing * float(children.size() - 1);
  }
  s.min += PaddingSum(padding, axis);
  s.preferred += PaddingSum(padding, axis);
  return s;
}

void LayoutGroup::Arrange(int axis) const {
  const RectTransform* self = object().GetComponent<RectTransform>();
  if (!self) return;
  const auto children = Children(*this, axis);
  const bool control = axis == 0 ? controlChildWidth : controlChildHeight;
  const float inner = self->size()[axis] - PaddingSum(padding, axis);
  const float align = AlignFactor(childAlignment, axis);
  const float start = PaddingStart(padding, axis);

  if ((axis == 1) != isVertical()) { // across: each child on its own
    for (const auto& c : children) {
      const float size = control ? std::clamp(inner, c.sizes.min, c.sizes.flexible > 0 ? inner : c.sizes.preferred)
                                 : c.rt->size()[axis];
      c.rt->DriveAlong(axis, start + (inner - size) * align, size);
    }
    return;
  }
  // Along: min..preferred as room allows, then the spare by flexibility.
  float totalMin = 0, totalPref = 0, totalFlex = 0;
  for (const auto& c : children) {
    totalMin += c.sizes.min;
    totalPref += c.sizes.preferred;
    totalFlex += c.sizes.flexible;
  }
  const float gaps = children.size() > 1 ? spacing * float(children.size() - 1) : 0;
  const float room = inner - gaps;
  // How far children grow from min to preferred: with minimums of 100 in total, preferred 200 and
  // room 150, t is 0.5. Equal totals take 1, which avoids dividing by zero.
  const float t = totalPref > totalMin ? std::clamp((room - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 1.0f;
  const float spare = std::max(0.0f, room - totalPref);
  // With 100 spare and flexibilities 1 and 3, the children get 25 and 75 more.
  const float perFlex = totalFlex > 0 ? spare / totalFlex : 0;
  // Flexible children use up the spare room in their slots, so alignment shifts the start only
  // when there are none.
  float pos = start + (totalFlex > 0 ? 0 : spare * align);
  for (const auto& c : children) {
    const float slot = c.sizes.min + (c.sizes.preferred - c.sizes.min) * t + c.sizes.flexible * perFlex;
    const float size = control ? slot : c.rt->size()[axis];
    // A child that keeps its size is aligned inside its slot: size 50 in a slot of 80 at factor
    // 0.5 starts 15 in.
    c.rt->DriveAlong(axis, pos + (slot - size) * align, size);
    pos += slot + spacing;
  }
}

// The setters call this; writing spacing or padding directly marks nothing.
void LayoutGroup::Dirty() {
  if (auto* rt = object().GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}
void LayoutGroup::SetSpacing(float s) {
  spacing = s;
  Dirty();
}
void LayoutGroup::SetPadding(const UiPadding& p) {
  padding = p;
  Dirty();
}
void LayoutGroup::OnEnable() { Dirty(); }
void LayoutGroup::OnDisable() { Dirty(); }

} // namespace eng
