#pragma once
// Starts the current story a moment after the stream goes live, once per
// game scene. It stands in for the streamer's own start routine (walk to
// the desk, sit down, then start the story) in rooms that have no main
// character to do it; with one, it is left out of the scene.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/routine/Routine.h"
#include "game/core/GameState.h"

namespace game {

class LiveStoryStarter : public eng::Component {
public:
  ENG_TYPE(LiveStoryStarter)
  float delay = 1.5f; ///< Seconds of game time between going live and the first event. [0..]

protected:
  void OnStart() override;

private:
  void OnGameStateChanged(GameState state);
  eng::Routine CRStartStory();

  bool started_ = false;
};

} // namespace game
