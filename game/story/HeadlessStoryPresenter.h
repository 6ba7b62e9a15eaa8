#pragma once
// Shows story events without a screen: the open dialog and its answer slots
// are kept for a driver (a test, the autoplay bot) to answer, result pop-ups
// wait to be closed (or close by themselves), and every step is written to a
// transcript, one line each:
//   dialog 'ID': TEXT             a dialog appeared (its first text)
//   answer 'ID': TEXT             an answer was confirmed and the pop-up closed
//   result 'ID': TEXT             a result pop-up appeared
//   level complete / level fail   the run ended
// Confirming follows the same advert and rewarded-video rules as the pop-up.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/story/DialogPopupLogic.h"
#include "game/story/IStoryPresenter.h"

namespace game {

class HeadlessStoryPresenter : public IStoryPresenter, public std::enable_shared_from_this<HeadlessStoryPresenter> {
public:
  void ShowDialog(std::shared_ptr<DialogEvent> dialog) override;
  void ShowResult(std::shared_ptr<ResultPopupEvent> popup, std::function<void()> onClosed) override;
  void ShowLevelComplete() override;
  void ShowLevelFail() override;
  void CloseStoryPopups() override;

  const std::shared_ptr<DialogEvent>& OpenDialog() const { return dialog_; }
  const std::vector<AnswerSlot>& Slots() const { return slots_; }
  // Presses slot `slot` of the open dialog. False when there is no dialog,
  // the slot does not exist or shows disabled, or a confirmation is under way.
  bool Choose(std::size_t slot);
  // Presses the first enabled slot whose answer has that isPositive.
  bool ChooseOutcome(bool positive);

  std::size_t OpenResults() const { return results_.size(); }
  bool CloseResult(); // closes the oldest open result pop-up

  bool autoCloseResults = false; ///< close result pop-ups as soon as they show
  int levelCompleteCount = 0;
  int levelFailCount = 0;
  std::vector<std::string> transcript;

private:
  struct OpenResult {
    std::shared_ptr<ResultPopupEvent> popup;
    std::function<void()> onClosed;
  };

  std::shared_ptr<DialogEvent> dialog_;
  std::vector<AnswerSlot> slots_;
  bool confirming_ = false;
  std::deque<OpenResult> results_;
};

} // namespace game
