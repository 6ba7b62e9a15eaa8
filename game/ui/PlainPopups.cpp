// Registration of the pop-ups whose content is entirely authored.
#include "game/ui/HiddenPopup.h"
#include "game/ui/LoadingPopup.h"
#include "game/ui/PausePopup.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/TransitionPopup.h"

namespace game {

ENG_REFLECT(HiddenPopup, BasePopup) {}
ENG_REFLECT(LoadingPopup, BasePopup) {}
ENG_REFLECT(PausePopup, BasePopup) {}
ENG_REFLECT(SettingsPopup, BasePopup) {}
ENG_REFLECT(TransitionPopup, BasePopup) {}

} // namespace game
