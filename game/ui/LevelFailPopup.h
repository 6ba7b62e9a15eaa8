#pragma once
// Shown after a failed story. Closing the stream reloads the game scene
// with the story index unchanged, so the failed story is offered again.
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

  void CloseTheStream();

protected:
  void Initialize() override;
};

} // namespace game
