#pragma once
// The dialog pop-up of "Message" dialogs; it differs from the common one
// only in its authored look.
#include "game/dialogs/DialogPopupBase.h"

namespace game {

class DialogPopupMessage : public DialogPopupBase {
public:
  ENG_TYPE(DialogPopupMessage)
};

} // namespace game
