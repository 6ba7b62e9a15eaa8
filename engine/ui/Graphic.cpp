/*
 * Combines a graphic's colour factors by plain multiplication and asks for a new layout when the
 * graphic is switched on or off.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace eng {

ENG_REFLECT(Graphic, Component) {
  f("color", &Graphic::color);
  f("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return UiFind<RectTransform, kUiRect>(object()); }

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

// Layout counts the preferred size of enabled graphics only, so either switch can change it.
void Graphic::OnEnable() {
  if (auto* rt = rectTransform()) rt->MarkLayoutDirty();
}
void Graphic::OnDisable() {
  if (auto* rt = rectTransform()) rt->MarkLayoutDirty();
}

} // namespace eng
