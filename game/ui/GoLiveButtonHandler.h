#pragma once
// The home screen's go-live button. Each appearance shows the stream's day
// ("直播天数\n" and the story index + 1), pulses the button and its ring,
// and takes exactly one click, which starts the game. Once the button has
// disappeared, or is disabled, the pulse stops and the button is at rest.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

namespace game {

class GoLiveButtonHandler : public BasePanel {
public:
  ENG_TYPE(GoLiveButtonHandler)

  eng::Ref<eng::Image> buttonBorder;
  eng::Ref<eng::Text> startText;

  static std::string DayLabel(int storyIndex);
  void OnPlayButtonClick();
  eng::Button* ButtonComponent();

protected:
  void AppearStarted() override;
  void DisappearCompleted() override;
  void OnDisable() override;

private:
  void StopPulse();

  eng::Ref<eng::Button> _button;
  eng::ScopedConnection clickConnection_;
};

} // namespace game
