#pragma once
// One action of the actions pop-up: an emoji, a title, a price and a lock.
// While enabled, a tap on its platform button raises OnActionFire once; what
// the action does beyond that belongs to whoever listens to the button.
// PlayTween pops it in from nothing, later the higher its index, so a page's
// buttons arrive one after another whatever the game's time scale.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

namespace eng {
class Button;
class Image;
class Text;
} // namespace eng

namespace game {

class ActionPopupButton : public eng::Component {
public:
  ENG_TYPE(ActionPopupButton)

  int index = 0; ///< Place on its page; the pop-in waits longer the higher it is. [>= 0]
  eng::Ref<eng::Image> emoji;
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> moneyAmount;
  eng::Ref<eng::Image> lockImage;

  eng::Event<> OnActionFire;

  // Taps raise OnActionFire from now on; enabling twice still raises it once per tap.
  void EnableButton();
  void DisableButton();
  void SetEmoji(std::string sprite);
  void SetTitle(std::string text);
  void SetAmount(int value); ///< shown abbreviated ("12.35k")
  // Scale 0, then to 1 in `tweenTime` seconds after tweenTime x delayMultipy x index
  // seconds, out-back, on unscaled time. A pop-in still running is replaced.
  eng::Tween PlayTween(float tweenTime, float delayMultipy);

private:
  eng::Button* PlatformButton();

  eng::Ref<eng::Button> _button;
  eng::ScopedConnection clickConnection_;
};

} // namespace game
