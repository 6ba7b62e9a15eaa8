#pragma once
// A tab along the top of the actions pop-up. Pressing it shows it selected
// and raises OnSelected with its page template; the pop-up decides what the
// selection changes. The selected look hides the icon, shows the label and
// raises the tab; every change is a 0.2 s tween on unscaled time.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class ActionSubPopup;

class ActionPopupSelectionButton : public eng::Component, public eng::PointerHandler {
public:
  ENG_TYPE(ActionPopupSelectionButton)

  static constexpr float kLookSeconds = 0.2f;
  static constexpr glm::vec2 kSelectedSize{230, 115};
  static constexpr glm::vec2 kUnselectedSize{230, 93};

  int index = 0;
  bool isInitial = false; ///< Selected when the pop-up opens.
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::Image> background;
  eng::Color selectionBgColor{1, 1, 1, 1};
  eng::Color selectionIconColor{1, 1, 1, 1};
  eng::Ref<ActionSubPopup> subPopup; ///< Template of its page (an inactive object of the pop-up).

  // The tab and its page template (null when none is authored).
  eng::Event<ActionPopupSelectionButton&, ActionSubPopup*> OnSelected;

  int Index() const { return index; }
  bool IsInitial() const { return isInitial; }
  const eng::Color& InitialBgColor() const { return initialBgColor; }
  const eng::Color& InitialIconColor() const { return initialIconColor; }

  // Remembers the authored colours the unselected look returns to.
  void Init();
  // The initial tab selects itself.
  void CheckFirstColor();
  void ChangeColor(bool isSelected);

  std::uint32_t pointerEvents() const override { return kDown | kUp; }
  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;

private:
  void Select();

  eng::Color initialBgColor{1, 1, 1, 1};
  eng::Color initialIconColor{1, 1, 1, 1};
};

} // namespace game
