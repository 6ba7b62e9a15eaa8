#pragma once
// Tween shortcuts for UI: anchored position, size, alpha and colour of
// images, texts and canvas groups, letter spacing, and a scroll view's
// normalised position. Each tween's target is the component it moves, so it
// dies with it and KillTarget(&component) stops it. Positions and sizes are
// reference pixels, alphas 0..1.
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace eng {
class RectTransform;
class Graphic;
class CanvasGroup;
class Text;
class ScrollRect;
} // namespace eng

namespace eng::Tweens {

Tween AnchorPos(RectTransform& rt, glm::vec2 end, float duration);
Tween AnchorPosX(RectTransform& rt, float x, float duration);
Tween AnchorPosY(RectTransform& rt, float y, float duration);
Tween Size(RectTransform& rt, glm::vec2 sizeDeltaEnd, float duration);
Tween Fade(Graphic& g, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween ColorTo(Graphic& g, const Color& end, float duration);
Tween LetterSpacing(Text& text, float spacing, float duration);
Tween VerticalNormalizedPos(ScrollRect& scroll, float end, float duration);
Tween HorizontalNormalizedPos(ScrollRect& scroll, float end, float duration);

} // namespace eng::Tweens
