/*
 * Builds tweens that animate one property of a UI component. Each function hands To a reference to
 * the component as the target, a getter, a setter, the end value and the duration; callers pass no
 * start value, as the getter supplies the current one. The lambdas capture a pointer, so they
 * depend on the target reference to end the tween with its component.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

// The setters run only while the target lives (the tween dies with it), so
// capturing the component's address is safe.
namespace eng::Tweens {

Tween AnchorPos(RectTransform& rt, glm::vec2 end, float d) {
  RectTransform* r = &rt;
  return To(
      Ref<Object>(r), [r] { return r->anchoredPosition(); }, [r](glm::vec2 v) { r->SetAnchoredPosition(v); }, end, d);
}

Tween AnchorPosX(RectTransform& rt, float x, float d) {
  RectTransform* r = &rt;
  return To(
      Ref<Object>(r), [r] { return r->anchoredPosition().x; },
      [r](float v) {
        // The other coordinate is read afresh on each write, so an X tween and a Y tween can run
        // on the same rectangle together. With y at 40, writing x = 10 sets (10, 40).
        r->SetAnchoredPosition({v, r->anchoredPosition().y});
      },
      x, d);
}

Tween AnchorPosY(RectTransform& rt, float y, float d) {
  RectTransform* r = &rt;
  return To(
      Ref<Object>(r), [r] { return r->anchoredPosition().y; },
      [r](float v) {
        r->SetAnchoredPosition({r->anchoredPosition().x, v});
      },
      y, d);
}

Tween Size(RectTransform& rt, glm::vec2 end, float d) {
  RectTransform* r = &rt;
  return To(
      Ref<Object>(r), [r] { return r->sizeDelta(); }, [r](glm::vec2 v) { r->SetSizeDelta(v); }, end, d);
}

// Writes the alpha and leaves red, green and blue as they are.
Tween Fade(Graphic& g, float alpha, float d) {
  Graphic* p = &g;
  return To(
      Ref<Object>(p), [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, alpha, d);
}

// The canvas walk multiplies group alphas downwards, so this fades the whole subtree: 0.5 inside a
// group at 0.5 shows as 0.25. A nested group that ignores its parents is unaffected.
Tween Fade(CanvasGroup& group, float alpha, float d) {
  CanvasGroup* p = &group;
  return To(
      Ref<Object>(p), [p] { return p->alpha; }, [p](float v) { p->alpha = v; }, alpha, d);
}

// Writes all four channels, alpha included, so a Fade running on the same graphic competes with it
// for the alpha.
Tween ColorTo(Graphic& g, const Color& end, float d) {
  Graphic* p = &g;
  return To(
      Ref<Object>(p), [p] { return p->color; }, [p](Color c) { p->color = c; }, end, d);
}

Tween LetterSpacing(Text& text, float spacing, float d) {
  Text* p = &text;
  return To(
      Ref<Object>(p), [p] { return p->letterSpacing(); }, [p](float v) { p->SetLetterSpacing(v); }, spacing, d);
}

Tween VerticalNormalizedPos(ScrollRect& scroll, float end, float d) {
  ScrollRect* p = &scroll;
  return To(
      Ref<Object>(p), [p] { return p->verticalNormalizedPosition(); },
      [p](float v) { p->SetVerticalNormalizedPosition(v); }, end, d);
}

Tween HorizontalNormalizedPos(ScrollRect& scroll, float end, float d) {
  ScrollRect* p = &scroll;
  return To(
      Ref<Object>(p), [p] { return p->horizontalNormalizedPosition(); },
      [p](float v) { p->SetHorizontalNormalizedPosition(v); }, end, d);
}

} // namespace eng::Tweens
