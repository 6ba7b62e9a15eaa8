// The answer-button variants that add nothing but their authored look.
#include "game/dialogs/DialogAnswerButtonDisabled.h"
#include "game/dialogs/DialogAnswerButtonRegular.h"
#include "game/dialogs/DialogAnswerButtonRewardedTypeOne.h"
#include "game/dialogs/DialogAnswerButtonRewardedTypeThree.h"

namespace game {

ENG_REFLECT(DialogAnswerButtonRegular, DialogAnswerButton) {}
ENG_REFLECT(DialogAnswerButtonDisabled, DialogAnswerButton) {}
ENG_REFLECT(DialogAnswerButtonRewardedTypeOne, DialogAnswerButton) {}
ENG_REFLECT(DialogAnswerButtonRewardedTypeThree, eng::Component) {}

} // namespace game
