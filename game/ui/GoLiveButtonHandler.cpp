/*
 * Appear start restarts the pulse, writes the day label and subscribes to the click; the handler
 * drops that subscription and starts the game. Disappearing and disabling both end in StopPulse,
 * so either way out leaves the button at rest.
 */
#include "game/ui/GoLiveButtonHandler.h"

#include "engine/tween/Tweens.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/levels/LevelService.h"
#include "game/stream/ButtonPulse.h"

namespace game {

ENG_REFLECT(GoLiveButtonHandler, BasePanel) {
  f("buttonBorder", &GoLiveButtonHandler::buttonBorder)("startText", &GoLiveButtonHandler::startText);
}

std::string GoLiveButtonHandler::DayLabel(int storyIndex) { return "直播天数\n" + std::to_string(storyIndex + 1); }

eng::Button* GoLiveButtonHandler::ButtonComponent() {
  // Looked up on first use and kept; while none is found the result is null and the next call
  // searches again.
  if (!_button) _button = GetComponent<eng::Button>();
  return _button.Get();
}

void GoLiveButtonHandler::AppearStarted() {
  BasePanel::AppearStarted();
  eng::Tweens::Kill(eng::TweenId(*this)); // one pulse, even when it appears again before disappearing
  button_pulse::Play(transform(), buttonBorder.Get(), eng::TweenId(*this));
  auto* levels = Pelno::GetService<LevelService>();
  // Without a LevelService the index falls back to 0, which is shown as day 1.
  if (startText) startText->SetText(DayLabel(levels ? levels->CurrentStoryIndex() : 0));
  if (eng::Button* button = ButtonComponent())
    clickConnection_ = button->OnClick.Subscribe([this] { OnPlayButtonClick(); });
}

void GoLiveButtonHandler::OnPlayButtonClick() {
  // HomeMenu also calls this directly, without a tap. Dropping the subscription first means a
  // later tap does nothing until the next appear.
  clickConnection_ = {};
  if (auto* game = Pelno::GetService<GameService>()) game->StartGame();
}

void GoLiveButtonHandler::StopPulse() {
  // The tweens go first; one still running would overwrite the ring and scale reset below.
  eng::Tweens::Kill(eng::TweenId(*this));
  if (buttonBorder) button_pulse::ResetRing(*buttonBorder);
  transform().localScale = glm::vec3(1);
}

void GoLiveButtonHandler::DisappearCompleted() {
  BasePanel::DisappearCompleted();
  StopPulse();
  clickConnection_ = {};
}

void GoLiveButtonHandler::OnDisable() {
  BasePanel::OnDisable();
  StopPulse();
}

} // namespace game
