#include "app/core/AutoplayBot.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/core/SceneService.h"
#include "game/levels/LevelService.h"
#include "game/story/DialogEvent.h"
#include "game/story/HeadlessStoryPresenter.h"
#include "game/story/LSEventService.h"
#include "game/stream/GoLiveButtonHandler.h"
#include "game/ui/CharacterSelectionMenu.h"
#include "game/ui/HomeMenu.h"
#include "game/ui/MenuService.h"

namespace app {
namespace {
constexpr int kThinkFrames = 30;          // half a second between the bot's actions
constexpr float kKindAnswerChance = 0.75f; // how often the bot picks a positive answer
constexpr double kStartPatience = 5;       // seconds live before the bot starts the story itself
}

AutoplayBot::AutoplayBot(eng::Engine& engine, int stories)
    : engine_(engine), stories_(stories), presenter_(std::make_shared<game::HeadlessStoryPresenter>()) {
  presenter_->autoCloseResults = true;
  hook_ = engine_.AddHook(eng::Phase::Late, [this] { Step(); });
}

AutoplayBot::~AutoplayBot() { engine_.RemoveHook(hook_); }

void AutoplayBot::Step() {
  if (waitFrames_ > 0 && --waitFrames_ > 0) return;
  auto* gameService = game::Pelno::FindService<game::GameService>();
  if (!gameService) return;
  switch (gameService->CurrentGameState()) {
  case game::GameState::Playing:
    PlayStory();
    break;
  case game::GameState::Won:
  case game::GameState::Failed:
    if (storyStarted_) FinishStory(gameService->CurrentGameState() == game::GameState::Won);
    break;
  default:
    if (!PickCharacter()) GoLive();
    break;
  }
}

bool AutoplayBot::PickCharacter() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* selection = menus ? dynamic_cast<game::CharacterSelectionMenu*>(menus->CurrentMenu()) : nullptr;
  if (!selection || !selection->IsVisible() || !selection->maleButton) return false;
  selection->maleButton->Click();
  waitFrames_ = kThinkFrames;
  return true;
}

bool AutoplayBot::GoLive() {
  auto* menus = game::Pelno::FindService<game::MenuService>();
  auto* home = menus ? dynamic_cast<game::HomeMenu*>(menus->CurrentMenu()) : nullptr;
  if (!home || !home->IsVisible() || !home->liveButton) return false;
  auto* levels = game::Pelno::FindService<game::LevelService>();
  if (!levels || !levels->HasCurrentStory()) return false;
  storyId_ = levels->CurrentStoryID();
  // The bot answers in place of the pop-ups, from the story's first event.
  if (auto* events = game::Pelno::FindService<game::LSEventService>()) events->SetPresenter(presenter_);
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
  // The game starts the story a moment after going live; a scene without a
  // starter gets it from the bot.
  if (!events->hasActiveEvent() && eng::Time::time() - storyStart_ > kStartPatience) {
    events->StartStory();
    return;
  }
  if (!presenter_->OpenDialog()) return;
  std::vector<std::size_t> enabled;
  for (std::size_t i = 0; i < presenter_->Slots().size(); ++i)
    if (presenter_->Slots()[i].kind != game::AnswerButtonKind::Disabled) enabled.push_back(i);
  if (enabled.empty()) return;
  // Mostly the kind answer, as most players would; now and then any answer.
  const bool kind = eng::Random::Value() < kKindAnswerChance && presenter_->ChooseOutcome(true);
  const auto pick = enabled[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(enabled.size())))];
  if (kind || presenter_->Choose(pick)) {
    ++answers_;
    waitFrames_ = kThinkFrames;
  }
}

void AutoplayBot::FinishStory(bool won) {
  storyStarted_ = false;
  ++played_;
  won_ += won;
  eng::Log::Info(fmt::format("story '{}': {} after {:.1f} s, {} answers", storyId_, won ? "won" : "failed",
                             eng::Time::time() - storyStart_, answers_));
  if (played_ >= stories_) {
    engine_.Quit();
    return;
  }
  // Back home for the next story, as the end-of-story pop-up's button does.
  if (auto* scenes = game::Pelno::FindService<game::SceneService>()) scenes->LoadGameScene(false);
  waitFrames_ = kThinkFrames;
}

} // namespace app
