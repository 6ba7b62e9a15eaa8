// Registration and dirty marks of the small layout and clipping components.
#include "engine/core/SceneObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

// Neither group has fields of its own; their settings are registered with LayoutGroup.
ENG_REFLECT(VerticalLayoutGroup, LayoutGroup) {}
ENG_REFLECT(HorizontalLayoutGroup, LayoutGroup) {}

ENG_REFLECT(ContentSizeFitter, Component) {
  f("horizontalFit", &ContentSizeFitter::horizontalFit);
  f("verticalFit", &ContentSizeFitter::verticalFit);
}

ENG_REFLECT(LayoutElement, Component) {
  f("ignoreLayout", &LayoutElement::ignoreLayout);
  f("minWidth", &LayoutElement::minWidth);
  f("minHeight", &LayoutElement::minHeight);
  f("preferredWidth", &LayoutElement::preferredWidth);
  f("preferredHeight", &LayoutElement::preferredHeight);
  f("flexibleWidth", &LayoutElement::flexibleWidth);
  f("flexibleHeight", &LayoutElement::flexibleHeight);
}

ENG_REFLECT(RectMask, Component) {}
// Registered under RectMask, its direct base, and adds only its own switch.
ENG_REFLECT(Mask, RectMask) { f("showMaskGraphic", &Mask::showMaskGraphic); }

namespace {
// Requests a new layout through the object's RectTransform; an object without one is left alone.
void Dirty(Component& c) {
  if (auto* rt = c.object().GetComponent<RectTransform>()) rt->MarkLayoutDirty();
}
} // namespace

// Marked on both switches, so the layout is worked out again with and without the fitter.
void ContentSizeFitter::OnEnable() { Dirty(*this); }
void ContentSizeFitter::OnDisable() { Dirty(*this); }
// LayoutSizesOf and the parent group's child list read only an enabled element, so switching it
// can change the object's sizes or, with ignoreLayout, bring it into the row or take it out.
void LayoutElement::OnEnable() { Dirty(*this); }
void LayoutElement::OnDisable() { Dirty(*this); }

} // namespace eng
