// The dialog pop-ups that add nothing to the base but their look.
#include "game/dialogs/DialogPopupCommon.h"
#include "game/dialogs/DialogPopupMessage.h"

namespace game {

ENG_REFLECT(DialogPopupCommon, DialogPopupBase) {}
ENG_REFLECT(DialogPopupMessage, DialogPopupBase) {}

} // namespace game
