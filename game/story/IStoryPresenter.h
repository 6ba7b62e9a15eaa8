#pragma once
// Where story events are shown to the player. The event service calls it;
// the pop-up UI implements it in the game, HeadlessStoryPresenter in headless
// runs, the autoplay bot and tests.
//
// Contract: ShowDialog ends, once the player's answer is confirmed (after any
// advert or rewarded video) and the pop-up has closed, with exactly one
// `dialog->onAnswer.Raise(*dialog, answer)` for an answer of that dialog.
// ShowResult ends with exactly one call of onClosed once the pop-up has
// fully disappeared. Either may happen inside the call or on a later frame.
#include <functional>
#include <memory>

namespace game {

class DialogEvent;
class ResultPopupEvent;

class IStoryPresenter {
public:
  virtual ~IStoryPresenter() = default;
  virtual void ShowDialog(std::shared_ptr<DialogEvent> dialog) = 0;
  virtual void ShowResult(std::shared_ptr<ResultPopupEvent> popup, std::function<void()> onClosed) = 0;
  virtual void ShowLevelComplete() = 0; ///< the story was won
  virtual void ShowLevelFail() = 0;     ///< the story was lost
  // The run was dropped (a developer ended or restarted it): close its dialog
  // and result pop-ups without answering them.
  virtual void CloseStoryPopups() {}
};

} // namespace game
