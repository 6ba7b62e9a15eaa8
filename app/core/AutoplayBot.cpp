#include "app/core/AutoplayBot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SceneService.h"
#include "game/dialogs/DialogAnswerButton.h"
#include "game/dialogs/DialogPopupBase.h"
#include "game/dialogs/ResultEventPopup.h"
#include "game/levels/LevelService.h"
#include "game/minigames/BaseStepHandler.h"
#include "game/minigames/MiniGameLevelController.h"
#include "game/minigames/MiniGameLevelHandler.h"
#include "game/publisher/ConsentPopup.h"
#include "game/publisher/PelnoFramework.h"
#include "game/story/LSEventService.h"
#include "game/ui/CharacterSelectionMenu.h"
#include "game/ui/GoLiveButtonHandler.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/IPopup.h"
#include "game/ui/LevelCompletePopup.h"
#include "game/ui/LevelFailPopup.h"
#include "game/ui/MenuService.h"
#include "game/ui/PanelService.h"
#include "game/ui/RewardedStoryPopup.h"
#include "game/ui/SaveNoticePopup.h"

namespace app {
namespace {
constexpr int kThinkFrames = 30;           // half a second between the bot's actions
constexpr float kKindAnswerChance = 0.75f; // how often the bot picks a positive answer
constexpr double kStartPatience = 5;       // seconds live before the bot starts the story itself
} // namespace

const std::vector<std::pair<eng::Ref<eng::Component>, game::IPopup*>>& AutoplayBot::Popups() {
  auto* panels = game::Pelno::FindService<game::PanelService>();
  if (panels_.Get() == panels && (!panels || panels->version() == panelsVersion_)) return popups_;
  popups_.clear();
  panels_ = panels;
  if (!panels) return popups_;
  panelsVersion_ = panels->version();
  for (game::IPanel* panel : panels->Panels())
    if (auto* popup = dynamic_cast<game::IPopup*>(panel)) popups_.emplace_back(&panel->PanelComponent(), popup);
  return popups_;
}

template <class T> T* AutoplayBot::ShownPopup() {
  const auto& popups = Popups();
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    if (!it->first) continue;
    if (auto* popup = dynamic_cast<T*>(it->second)) return popup->IsVisible() ? popup : nullptr;
  }
  return nullptr;
}

bool AutoplayBot::AnyPopupShown() {
  for (const auto& [component, popup] : Popups())
    if (component && (popup->IsVisible() || popup->IsAppearing())) return true;
  return false;
}

AutoplayBot::AutoplayBot(eng::Engine& engine, int stories, bool failMiniGames)
    : engine_(engine), stories_(stories), failMiniGames_(failMiniGames) {
  hook_ = engine_.AddHook(eng::Phase::Late, [this] { Step(); });
}

AutoplayBot::~AutoplayBot() { engine_.RemoveHook(hook_); }

void AutoplayBot::Step() {
  if (waitFrames_ > 0 && --waitFrames_ > 0) return;
  if (AnswerQuestions()) return;
  auto* gameService = game::Pelno::FindService<game::GameService>();
  if (!gameService) return;
  switch (gameService->CurrentGameState()) {
    case game::GameState::Playing:
      PlayStory();
      break;
    case game::GameState::Won:
    case game::GameState::Failed:
      if (storyStarted_) FinishStory(gameService->CurrentGameState() == game::GameState::Won);
      else LeaveEndOfStoryPopup();
      break;
    default:
      if (PickCharacter() || AnswerStoryOffer()) break;
      if (shopper_.Step()) waitFrames_ = kThinkFrames;
      else if (!done_) GoLive();
      else if (HomeShown()) engine_.Quit();
      break;
  }
}

// Questions that come before the game: the consent question, then any
// notice about the save. The bot declines to record statistics, as a
// stranger's machine should not report on its owner.
bool AutoplayBot::AnswerQuestions() {
  // Once answered, the consent question is never asked again: the scenes
  // need no search for it, nor the answer a look, on every frame.
  if (!consentAnswered_) consentAnswered_ = game::PelnoFramework::HasConsentAnswer();
  if (!consentAnswered_)
    for (auto* consent : eng::FindObjectsOfType<game::ConsentPopup>()) {
      if (!consent->IsShowing() || !consent->declineButton) continue;
      consent->declineButton->Click();
      waitFrames_ = kThinkFrames;
      return true;
    }
  if (auto* notice = ShownPopup<game::SaveNoticePopup>(); notice && notice->okButton) {
    notice->okButton->Click();
    waitFrames_ = kThinkFrames;
    return true;
  }
  return false;
}

bool AutoplayBot::PickCharacter() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* selection = menus ? dynamic_cast<game::CharacterSelectionMenu*>(menus->CurrentMenu()) : nullptr;
  if (!selection || !selection->IsVisible() || !selection->maleButton) return false;
  selection->maleButton->Click();
  waitFrames_ = kThinkFrames;
  return true;
}

// A rewarded story is offered before it can be played; a replay is now and
// then declined.
bool AutoplayBot::AnswerStoryOffer() {
  auto* offer = ShownPopup<game::RewardedStoryPopup>();
  if (!offer) return false;
  if (done_) { // its stories are played: an offered one is not played too
    engine_.Quit();
    return true;
  }
  if (auto* levels = game::Pelno::FindService<game::LevelService>(); levels && levels->HasCurrentStory())
    storyId_ = levels->CurrentStoryID();
  const bool watch = !storiesWon_.contains(storyId_) || eng::Random::Value() < kKindAnswerChance;
  if (eng::Button* button = watch ? offer->playButtonRewarded.Get() : offer->noThanksButton.Get()) button->Click();
  waitFrames_ = kThinkFrames;
  return true;
}

bool AutoplayBot::HomeShown() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
  return home && home->IsVisible() && !AnyPopupShown();
}

bool AutoplayBot::GoLive() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
  if (!home || !home->IsVisible() || home->IsAppearing() || !home->liveButton) return false;
  if (AnyPopupShown()) return false; // nothing is pressed under a pop-up, nor under one coming in
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!levels || !levels->HasCurrentStory()) return false;
  // A rewarded story is offered in a pop-up that takes a moment to show:
  // it starts from there, not from the button under it.
  if (levels->CurrentStory()->IsRewarded()) return false;
  storyId_ = levels->CurrentStoryID();
  shopper_.NewVisit();
  home->liveButton->OnPlayButtonClick();
  waitFrames_ = kThinkFrames;
  return true;
}

void AutoplayBot::PlayStory() {
  auto* events = game::Pelno::FindService<game::LSEventService>();
  if (!events) return;
  if (!storyStarted_) {
    storyStarted_ = true;
    storyStart_ = eng::Time::time();
    answers_ = 0;
    return;
  }
  if (PlayMiniGame()) return;
  // The game starts the story a moment after going live; a scene without a
  // starter gets it from the bot (not once the story has handed over).
  if (!events->hasActiveEvent() && !events->IsRunHandedOver() && eng::Time::time() - storyStart_ > kStartPatience) {
    events->StartStory();
    return;
  }
  if (auto* result = ShownPopup<game::ResultEventPopup>()) {
    if (result->doneButton) result->doneButton->Click();
    waitFrames_ = kThinkFrames;
  } else if (auto* dialog = ShownPopup<game::DialogPopupBase>(); dialog && !dialog->IsConfirming()) {
    if (Answer(*dialog)) ++answers_;
    waitFrames_ = kThinkFrames;
  }
}

game::BaseStepHandler* AutoplayBot::PlayingStep() {
  auto* levels = game::Pelno::FindService<game::LevelService>();
  auto* controller = levels ? levels->GetController<game::MiniGameLevelController>() : nullptr;
  auto* handler =
      controller && controller->HasLevelHandler() ? controller->GetLevelHandler<game::MiniGameLevelHandler>() : nullptr;
  game::BaseMiniGameHandler* miniGame = handler ? handler->currentMiniGame.Get() : nullptr;
  game::BaseStepHandler* step = miniGame ? miniGame->currentStep.Get() : nullptr;
  return step && step->isActiveAndPlaying ? step : nullptr;
}

// A mini-game is played with the fingers, as the step says a player would.
bool AutoplayBot::PlayMiniGame() {
  game::BaseStepHandler* step = PlayingStep();
  if (!step) return false;
  if (auto* levels = game::Pelno::FindService<game::LevelService>(); levels && levels->CurrentLevel())
    miniGameId_ = levels->CurrentLevel()->ID();
  eng::ScriptedFingers& fingers = engine_.Module<eng::Input>().script();
  // Nobody plays through a pop-up.
  if (AnyPopupShown()) return true;
  if (fingers.idle()) step->Autoplay(fingers, !failMiniGames_);
  return true;
}

bool AutoplayBot::Answer(game::DialogPopupBase& dialog) {
  std::vector<eng::Button*> enabled, kind;
  for (auto* answer : dialog.object().GetComponentsInChildren<game::DialogAnswerButton>()) {
    auto* button = answer->object().GetComponent<eng::Button>();
    if (!button || !button->interactable || !answer->answer) continue;
    enabled.push_back(button);
    if (answer->answer->isPositive) kind.push_back(button);
  }
  if (enabled.empty()) return false;
  // Mostly the kind answer, as most players would; now and then any answer.
  const bool beKind = eng::Random::Value() < kKindAnswerChance && !kind.empty();
  const auto& choices = beKind ? kind : enabled;
  choices[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(choices.size())))]->Click();
  return true;
}

void AutoplayBot::FinishStory(bool won) {
  storyStarted_ = false;
  ++played_;
  won_ += won;
  if (won) storiesWon_.insert(storyId_);
  std::string miniGame;
  if (!miniGameId_.empty()) {
    // The mini-game decided the story: its result is the story's.
    (won ? miniGamesWon_ : miniGamesFailed_) += 1;
    const std::string result = fmt::format("'{}' {}", miniGameId_, won ? "won" : "failed");
    miniGameResults_ += (miniGameResults_.empty() ? "" : ", ") + result;
    miniGame = ", mini-game " + result;
    miniGameId_.clear();
    engine_.Module<eng::Input>().script().Clear();
  }
  eng::Log::Summary(fmt::format("story '{}': {} after {:.1f} s, {} answers{}", storyId_, won ? "won" : "failed",
                                eng::Time::time() - storyStart_, answers_, miniGame));
  done_ = played_ >= stories_;
  waitFrames_ = kThinkFrames;
}

// The end-of-story pop-up's own button takes the game home for the next story.
void AutoplayBot::LeaveEndOfStoryPopup() {
  if (auto* complete = ShownPopup<game::LevelCompletePopup>(); complete && complete->nextLevelButton) {
    complete->nextLevelButton->Click();
    waitFrames_ = kThinkFrames;
  } else if (auto* fail = ShownPopup<game::LevelFailPopup>()) {
    if (fail->closeButton) fail->closeButton->Click();
    else fail->CloseTheStream();
    waitFrames_ = kThinkFrames;
  }
}

} // namespace app
