#pragma once
// Opens the settings pop-up. It answers the platform button on its own object.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace game {

class SettingsButtonHandler : public eng::Component {
public:
  ENG_TYPE(SettingsButtonHandler)

  void OnSettingsButtonClick();

protected:
  void OnCreate() override;
};

} // namespace game
