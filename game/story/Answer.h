#pragma once
// One answer of a dialog. Answers sharing an `index` are wordings of one
// button slot; the pop-up shows one of them. The run-time fields live in the
// copy of the dialog being shown, so re-asking a recursive dialog keeps each
// slot's progress and its disabled state.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/story/NextActionDetail.h"

namespace game {

struct Answer {
  std::vector<std::string> texts;            ///< alternative wordings; one is shown at random
  std::vector<NextActionDetail> nextActions; ///< events run after the answer is chosen
  bool isPositive = false;                   ///< the answer's own outcome when no next action gave one
  bool isRewarded = false;                   ///< needs a watched rewarded video
  std::string rewardedPreview;               ///< picture path shown on a rewarded button
  int index = 0;                             ///< answer slot

  // Run time.
  int currentOrder = 0;    ///< position of the next entry of nextActions
  bool isSelected = false; ///< chosen negatively in a recursive dialog: shown disabled

  // "Answer - {index} - {first text}", the label authors see.
  std::string text() const { return "Answer - " + std::to_string(index) + " - " + (texts.empty() ? "" : texts[0]); }

  static void Reflect(eng::Fields<Answer>& f) {
    f("texts", &Answer::texts)("nextActions", &Answer::nextActions)("isPositive", &Answer::isPositive)(
        "isRewarded", &Answer::isRewarded)("rewardedPreview", &Answer::rewardedPreview)("index", &Answer::index);
  }
};

} // namespace game
