#pragma once
// The level controller of mini-game levels, a child of the level service's
// object in the game scene.
//
// LoadLevel loads the level's scene above the game scene behind the loading
// panel and reports it loaded to the level service; UnloadLevel reloads the
// game scene and reports the level unloaded. The scene's level handler
// registers itself: the controller hands it the level, listens for the
// level's end, raises OnInitializationComplete and 0.2 s later starts the
// game, which makes the handler play. When the level ends the run is won
// or failed first, the story's end-of-run pop-up shows, and only then is
// the level-complete ad requested (hasAdOnLevelComplete; never waited for).
//
// A story run that hands over to a level is already playing: the game is
// then put to Playing again without reporting a second start of the run.
// The listeners added at registration are never removed: a controller
// serves one level per game-scene lifetime.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "game/levels/BaseLevelController.h"
#include "game/minigames/IMiniGameLevelHandler.h"
#include "game/minigames/MiniGameLevel.h"

namespace game {

class MiniGameLevelController : public BaseLevelController<MiniGameLevel> {
public:
  ENG_TYPE(MiniGameLevelController)

  static constexpr float kStartDelay = 0.2f; ///< seconds from registration to the game's start

  std::function<void()> OnInitializationComplete;

  void LoadLevel() override;
  void UnloadLevel() override;
  void RegisterLevelHandler(IMiniGameLevelHandler<MiniGameLevel>& handler);
  bool HasLevelHandler() const { return levelHandler != nullptr; }
  template <class T> T* GetLevelHandler() const {
    if (!levelHandler) eng::Log::Warning("Level handler is not registered yet!");
    return dynamic_cast<T*>(levelHandler);
  }
  void SkipLevel();

private:
  void LevelCompleted(int storyIndex, bool isFail);
  eng::Routine CRStartGame();

  IMiniGameLevelHandler<MiniGameLevel>* levelHandler = nullptr;
  eng::ScopedConnection waiting_;
};

} // namespace game
