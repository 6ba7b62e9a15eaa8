#pragma once
// An answer slot already chosen in a recursive dialog; its look (and
// whether it takes clicks) is authored.
#include "game/dialogs/DialogAnswerButton.h"

namespace game {

class DialogAnswerButtonDisabled : public DialogAnswerButton {
public:
  ENG_TYPE(DialogAnswerButtonDisabled)
};

} // namespace game
