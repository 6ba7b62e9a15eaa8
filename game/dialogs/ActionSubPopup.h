#pragma once
// One page of the actions pop-up: the action buttons one tab opens. Appear
// enables every button and pops them in one after another. Pages are made
// from a template the first time their tab is chosen and kept for the rest
// of the showing, so their `id` tells a page apart from the others.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class ActionPopupButton;

class ActionSubPopup : public eng::Component {
public:
  ENG_TYPE(ActionSubPopup)

  static constexpr float kPopInSeconds = 0.3f;    ///< Each button's pop-in.
  static constexpr float kPopInDelayShare = 0.6f; ///< Of kPopInSeconds, between two buttons.

  std::string id;
  std::vector<eng::Ref<ActionPopupButton>> actionButtons; ///< Every button below the page when left empty.

  const std::string& ID() const { return id; }
  const std::vector<eng::Ref<ActionPopupButton>>& ActionButtons();

  void Appear();
};

} // namespace game
