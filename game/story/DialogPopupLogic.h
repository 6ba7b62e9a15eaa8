#pragma once
// What a dialog pop-up decides, apart from how it looks: which answer
// buttons it shows and what confirming an answer takes. The dialog pop-up
// templates and the headless presenter both go through it, so adverts and
// rewarded videos follow the same rules with or without a screen.
//
// Slots: one button per distinct answer index, in order of first appearance,
// each showing one variant of its slot drawn at random; a variant already
// chosen negatively in a recursive dialog shows disabled, otherwise a
// rewarded one shows as rewarded.
#include <functional>
#include <string>
#include <vector>

#include "game/story/Answer.h"

namespace game {

class DialogEvent;

enum class AnswerButtonKind { Regular, Disabled, Rewarded };

struct AnswerSlot {
  const Answer* answer = nullptr; ///< the variant shown, inside the dialog copy
  AnswerButtonKind kind = AnswerButtonKind::Regular;
};

class DialogPopupLogic {
public:
  static std::vector<AnswerSlot> BuildSlots(const DialogEvent& dialog);
  // "dialog_{storyId}_{dialogID}_rewarded"
  static std::string RewardedPlacement(const std::string& storyId, const DialogEvent& dialog);
  // A rewarded answer closes the pop-up only after a watched video;
  // otherwise `declined` runs and the pop-up stays open for another choice.
  // A regular answer closes it at once, or after the "answer_interstitial"
  // advert when that is on.
  static void Confirm(const std::string& storyId, const DialogEvent& dialog, const Answer& answer,
                      std::function<void()> close, std::function<void()> declined = {});
};

} // namespace game
