#pragma once
// The dialog pop-up of "Common" dialogs: header, message and answers.
#include "game/dialogs/DialogPopupBase.h"

namespace game {

class DialogPopupCommon : public DialogPopupBase {
public:
  ENG_TYPE(DialogPopupCommon)
};

} // namespace game
