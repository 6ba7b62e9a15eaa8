#pragma once
// The level handler of the game's mini-game scenes. Besides playing the
// level it owns the scene's play screen (the header, progress and the
// banner the steps write to) and, once the level is decided, holds the
// result on screen for `resultHold` seconds before the level's end is
// announced and the end-of-story pop-up comes.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/minigames/BaseMiniGameLevelHandler.h"
#include "game/minigames/MiniGameLevel.h"

namespace game {

class MiniGameHud;

class MiniGameLevelHandler : public BaseMiniGameLevelHandler<MiniGameLevel> {
public:
  ENG_TYPE(MiniGameLevelHandler)

  eng::Ref<MiniGameHud> hud; ///< the play screen; optional
  float resultHold = 1.2f;   ///< seconds the won or failed banner stays before the pop-up. [>= 0]

protected:
  void OnCreate() override;

private:
  static eng::Routine CRHold(eng::Ref<MiniGameLevelHandler> self);
};

} // namespace game
