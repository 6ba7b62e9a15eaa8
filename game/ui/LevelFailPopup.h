#pragma once
// Shown after a failed story. Closing the stream reloads the game scene
// with the story index unchanged, so the failed story is offered again;
// trying again reloads it too and goes live with that story at once.
#include "engine/core/Object.h"
#include "game/ui/EndOfStoryPopup.h"

namespace eng {
class Button;
}

namespace game {

class LevelFailPopup : public EndOfStoryPopup {
public:
  ENG_TYPE(LevelFailPopup)

  eng::Ref<eng::Button> closeButton; ///< Optional: bound to CloseTheStream.
  eng::Ref<eng::Button> retryButton; ///< Optional: bound to TryAgain.

  void CloseTheStream();
  void TryAgain();

protected:
  void Initialize() override;
};

} // namespace game
