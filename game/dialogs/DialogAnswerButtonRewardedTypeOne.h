#pragma once
// A rewarded answer button (a video unlocks the answer); its look is authored.
#include "game/dialogs/DialogAnswerButton.h"

namespace game {

class DialogAnswerButtonRewardedTypeOne : public DialogAnswerButton {
public:
  ENG_TYPE(DialogAnswerButtonRewardedTypeOne)
};

} // namespace game
