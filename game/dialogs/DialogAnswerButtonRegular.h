#pragma once
// An answer button with the plain look.
#include "game/dialogs/DialogAnswerButton.h"

namespace game {

class DialogAnswerButtonRegular : public DialogAnswerButton {
public:
  ENG_TYPE(DialogAnswerButtonRegular)
};

} // namespace game
