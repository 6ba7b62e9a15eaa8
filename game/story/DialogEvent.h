#pragma once
// A dialog: a pop-up with a message and answer buttons.
//
// When the player answers, the answer's next actions run one after another;
// an entry marked OnPositive or OnNegative runs only when the latest outcome
// that had a value matches. The dialog ends with that outcome, or with the
// answer's own isPositive when no entry gave one, so a dialog never ends with
// none. A recursive dialog answered negatively is asked again with the chosen
// slot disabled; it ends only through a positive outcome.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/senders/CharacterType.h"
#include "game/story/Answer.h"
#include "game/story/ScripableObjectEvent.h"
#include "game/story/StoryEnums.h"

namespace game {

class DialogEvent : public ScripableObjectEvent {
public:
  ENG_TYPE(DialogEvent)
  std::string dialogID; ///< names the dialog in rewarded placements
  IconType iconType = IconType::None;
  CharacterType senderType = CharacterType::None;
  DialogType dialogType = DialogType::Common;
  std::vector<std::string> headlines; ///< one is shown at random
  std::vector<std::string> texts;     ///< one is shown at random
  std::vector<std::string> sprites;   ///< picture paths of an image dialog
  bool isRecursive = false;
  std::vector<Answer> responses;

  // Raised by the pop-up once an answer is confirmed and the pop-up closed.
  eng::Event<DialogEvent&, const Answer&> onAnswer;

  void HandleEvent() override;
  const char* InterstitialPlacement() const override { return "dialog_interstitial"; }
  void VisitNextActions(const std::function<void(NextActionDetail&)>& fn) override;

private:
  void OnAnswered(const Answer& chosen);
  void RunChain(std::size_t answer, Outcome carried);
  void FinishAnswer(std::size_t answer, Outcome carried);

  eng::Connection answerConnection_;
};

} // namespace game
