// Registration of the mini-game framework's data and components.
#include "game/minigames/MiniGameHud.h"
#include "game/minigames/MiniGameLevel.h"
#include "game/minigames/MiniGameLevelHandler.h"

namespace game {

ENG_REFLECT(MiniGameLevel, BaseLevel) {
  f("miniGameType", &MiniGameLevel::miniGameType)("miniGameScene", &MiniGameLevel::miniGameScene)(
      "miniGameOrder", &MiniGameLevel::miniGameOrder);
}

ENG_REFLECT(MiniGameLevelHandler, eng::Component) {
  f("hud", &MiniGameLevelHandler::hud)("resultHold", &MiniGameLevelHandler::resultHold);
}

// The handler may be gone by the time this runs, so it is checked through the Ref, and a missing
// one waits 0 seconds.
eng::Routine MiniGameLevelHandler::CRHold(eng::Ref<MiniGameLevelHandler> self) {
  co_await eng::WaitSeconds(self ? self->resultHold : 0);
}

void MiniGameLevelHandler::OnCreate() {
  // The function keeps a Ref instead of this, and resultHold is read when the hold runs, so later
  // changes to it count.
  eng::Ref<MiniGameLevelHandler> self(this);
  WaitUntil = [self]() -> eng::Routine { return CRHold(self); };
}

} // namespace game
