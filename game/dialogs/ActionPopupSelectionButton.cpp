/*
 * Turns a press into a selection: the tab changes its own look, then raises OnSelected with its
 * page template. It does not deselect its neighbours; the listener calls ChangeColor(false) on
 * them. Init must come before that, because the unselected look fades back to the colour Init
 * stored.
 */
#include "game/dialogs/ActionPopupSelectionButton.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/dialogs/ActionSubPopup.h"

namespace game {

ENG_REFLECT(ActionPopupSelectionButton, eng::Component) {
  f("index", &ActionPopupSelectionButton::index)("isInitial", &ActionPopupSelectionButton::isInitial)(
      "icon", &ActionPopupSelectionButton::icon)("text", &ActionPopupSelectionButton::text)(
      "background", &ActionPopupSelectionButton::background)("selectionBgColor",
                                                             &ActionPopupSelectionButton::selectionBgColor)(
      "selectionIconColor", &ActionPopupSelectionButton::selectionIconColor)("subPopup",
                                                                             &ActionPopupSelectionButton::subPopup);
}

void ActionPopupSelectionButton::Init() {
  if (background) initialBgColor = background->color;
  if (icon) initialIconColor = icon->color;
}

void ActionPopupSelectionButton::CheckFirstColor() {
  if (isInitial) Select();
}

void ActionPopupSelectionButton::OnPointerDown(const eng::PointerEvent&) { Select(); }

// Selection happens on the press, so the release has nothing left to do.
void ActionPopupSelectionButton::OnPointerUp(const eng::PointerEvent&) {}

void ActionPopupSelectionButton::Select() {
  // The look plays on every press, even when the pop-up ignores the event because this tab is
  // already current.
  ChangeColor(true);
  OnSelected.Raise(*this, subPopup.Get());
}

void ActionPopupSelectionButton::ChangeColor(bool isSelected) {
  // A quick second change replaces the first instead of fighting it.
  const eng::TweenId look(*this);
  eng::Tweens::Kill(look);
  // The icon switches at once; label, size and background take kLookSeconds.
  if (icon) icon->object().SetActive(!isSelected);
  if (text) eng::Tweens::Fade(*text, isSelected ? 1.0f : 0.0f, kLookSeconds).SetUpdate(true).SetId(look);
  // Only the height differs, 93 against 115, and out-back briefly overshoots it when selecting.
  if (auto* rect = GetComponent<eng::RectTransform>())
    eng::Tweens::Size(*rect, isSelected ? kSelectedSize : kUnselectedSize, kLookSeconds)
        .SetEase(isSelected ? eng::Ease::OutBack : eng::Ease::OutCirc)
        .SetUpdate(true)
        .SetId(look);
  if (background)
    eng::Tweens::ColorTo(*background, isSelected ? selectionBgColor : initialBgColor, kLookSeconds)
        .SetUpdate(true)
        .SetId(look);
}

} // namespace game
