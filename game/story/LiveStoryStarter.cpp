/*
 * Waits for the game state to become Playing, then lets `delay` seconds pass and asks the event
 * service to fire the current story, unless an event is already active.
 */
#include "game/story/LiveStoryStarter.h"

#include "game/core/GameService.h"
#include "game/core/Pelno.h"
#include "game/story/LSEventService.h"

namespace game {

ENG_REFLECT(LiveStoryStarter, eng::Component) { f("delay", &LiveStoryStarter::delay); }

void LiveStoryStarter::OnStart() {
  auto* game = Pelno::GetService<GameService>();
  if (!game) return;
  Listen(game->OnGameStateChanged, [this](GameState state) { OnGameStateChanged(state); });
  // The game may be playing before the subscription exists, so the state is checked once by hand;
  // started_ stops a second call from starting another routine.
  if (game->IsGamePlaying()) OnGameStateChanged(GameState::Playing);
}

void LiveStoryStarter::OnGameStateChanged(GameState state) {
  if (state != GameState::Playing || started_) return;
  started_ = true;
  StartRoutine(CRStartStory());
}

eng::Routine LiveStoryStarter::CRStartStory() {
  co_await eng::WaitSeconds(delay);
  auto* events = Pelno::GetService<LSEventService>();
  // Someone may have started it meanwhile (a main character, a driver).
  if (events && !events->hasActiveEvent()) events->StartStory();
}

} // namespace game
