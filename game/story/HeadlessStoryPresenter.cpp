/*
 * Holds the open dialog and the waiting results in memory until a driver answers or closes them.
 * Choose passes the pick to DialogPopupLogic::Confirm, whose callbacks may run at once or after an
 * advert; they hold the presenter weakly and act only if the same dialog is still open. Meanwhile
 * confirming_ blocks a second choice. The presenter must be owned by a shared_ptr, or the weak
 * pointer is empty and no answer closes the dialog.
 */
#include "game/story/HeadlessStoryPresenter.h"

#include "game/story/DialogEvent.h"
#include "game/story/ResultPopupEvent.h"

namespace game {
namespace {

std::string First(const std::vector<std::string>& texts) { return texts.empty() ? "" : texts.front(); }

} // namespace

void HeadlessStoryPresenter::ShowDialog(std::shared_ptr<DialogEvent> dialog) {
  dialog_ = std::move(dialog);
  // The slots point into the dialog's responses, so dialog_ has to own the dialog for as long as
  // they are kept.
  slots_ = DialogPopupLogic::BuildSlots(*dialog_);
  confirming_ = false;
  transcript.push_back("dialog '" + dialog_->eventId + "': " + First(dialog_->texts));
}

bool HeadlessStoryPresenter::Choose(std::size_t slot) {
  if (!dialog_ || confirming_ || slot >= slots_.size() || slots_[slot].kind == AnswerButtonKind::Disabled) return false;
  confirming_ = true;
  const Answer* answer = slots_[slot].answer;
  // The callbacks share ownership of the dialog, which keeps answer valid even if dialog_ is reset
  // while an advert runs.
  auto dialog = dialog_;
  std::weak_ptr<HeadlessStoryPresenter> weak = weak_from_this();
  // Closing hands the answer back; the dialog may show itself again inside.
  auto close = [weak, dialog, answer] {
    auto self = weak.lock();
    if (!self || self->dialog_ != dialog) return;
    // State is cleared before onAnswer is raised, because a listener may call ShowDialog from
    // inside; clearing afterwards would wipe the new dialog.
    self->dialog_.reset();
    self->slots_.clear();
    self->confirming_ = false;
    self->transcript.push_back("answer '" + dialog->eventId + "': " + First(answer->texts));
    dialog->onAnswer.Raise(*dialog, *answer);
  };
  auto declined = [weak, dialog] {
    if (auto self = weak.lock(); self && self->dialog_ == dialog) self->confirming_ = false;
  };
  DialogPopupLogic::Confirm(dialog->storyId, *dialog, *answer, close, declined);
  return true;
}

bool HeadlessStoryPresenter::ChooseOutcome(bool positive) {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].kind != AnswerButtonKind::Disabled && slots_[i].answer->isPositive == positive) return Choose(i);
  return false;
}

void HeadlessStoryPresenter::ShowResult(std::shared_ptr<ResultPopupEvent> popup, std::function<void()> onClosed) {
  transcript.push_back("result '" + popup->eventId + "': " + First(popup->texts));
  results_.push_back({std::move(popup), std::move(onClosed)});
  // CloseResult takes the oldest entry, so if an earlier result is still open, that one closes and
  // this one stays.
  if (autoCloseResults) CloseResult();
}

bool HeadlessStoryPresenter::CloseResult() {
  if (results_.empty()) return false;
  auto closed = std::move(results_.front());
  // Taken out of the queue before its callback runs, so the callback can show or close other
  // results without meeting this one again.
  results_.pop_front();
  closed.onClosed();
  return true;
}

void HeadlessStoryPresenter::CloseStoryPopups() {
  dialog_.reset();
  slots_.clear();
  confirming_ = false;
  results_.clear();
}

void HeadlessStoryPresenter::ShowLevelComplete() {
  ++levelCompleteCount;
  transcript.push_back("level complete");
}

void HeadlessStoryPresenter::ShowLevelFail() {
  ++levelFailCount;
  transcript.push_back("level fail");
}

} // namespace game
