#pragma once
// Something a canvas draws: a colour, a raycast switch, and the rectangle of
// its object's RectTransform. Images and texts derive from it.
//
// The drawn colour is `color` times the press tint a button may apply times
// the canvas groups' alpha; `color` itself stays what content or tweens set.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
public:
  ENG_TYPE(Graphic)

  Color color;               ///< Tint, channels 0..1. [0..1]
  bool raycastTarget = true; ///< Pointers hit it (and bubble to handlers above).

  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; } // a button's transition colour
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  RectTransform* rectTransform() const;

  // Renderer side: appends what it draws. `placed` has the rectangle on the
  // canvas and the groups' alpha in its colour; `scale` is the object's
  // scale on the canvas (drawn size / layout size).
  virtual void AppendDraws(const UiDrawItem& /*placed*/, glm::vec2 /*scale*/, std::vector<UiDrawItem>& /*out*/) const {}
  // The drawn colour: color x tint x the groups' alpha.
  Color DrawColor(float groupAlpha) const;
  // Layout side: preferred size along an axis (0 = x), < 0 when it has none.
  virtual float PreferredSize(int /*axis*/) const { return -1; }

  void OnEnable() override;
  void OnDisable() override;

private:
  Color tint_;
};

} // namespace eng
