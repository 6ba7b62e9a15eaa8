/*
 * Fills a reusable chat row from the line of the same index in the CommentSpawner above it.
 * onUpdateItem takes the index and sets the text; the background's width follows at the end of the
 * frame. The service's preIndex, shared by the rows, decides whether the row also slides in.
 */
#include "game/stream/CommentHandler.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Pelno.h"
#include "game/stream/CommentSpawner.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(BaseComment, eng::Component) {}

ENG_REFLECT(CommentHandler, BaseComment) {
  f("comment", &CommentHandler::comment)("bgRectTransform", &CommentHandler::bgRectTransform)("bgImage",
                                                                                              &CommentHandler::bgImage);
}

std::string CommentHandler::Format(const std::string& username, const std::string& text) {
  return "<color=#94DFF0><b>   " + username + ": </b><color=white>" + text;
}

// The chat lines live with the comment spawner that sits on the chat list
// above this view.
CommentSpawner* CommentHandler::Chat() {
  if (!chat_) chat_ = GetComponentInParent<CommentSpawner>();
  return chat_.Get();
}

void CommentHandler::onUpdateItem(int index) {
  if (!lSService) lSService = Pelno::GetService<LSService>();
  CommentSpawner* chat = Chat();
  // An index without a stored line leaves the row as it was.
  if (!chat || index < 0 || index >= int(chat->CommentHolders().size())) return;
  const CommentHolder& line = chat->CommentHolders()[std::size_t(index)];
  if (line.isInitial) {
    if (comment) comment->SetText("");
    // Scale 0 hides the background of a placeholder; SetComment brings it back to 1 when the row
    // is reused.
    if (bgRectTransform) bgRectTransform->transform().localScale = glm::vec3(0);
  } else {
    SetComment(line.username, line.comment);
  }
  if (lSService && index > lSService->preIndex) {
    SlideIn();
    lSService->preIndex = std::max(lSService->preIndex, index);
  }
}

void CommentHandler::SetComment(const std::string& username, const std::string& text) {
  if (comment) comment->SetText(Format(username, text));
  if (!bgRectTransform) return;
  bgRectTransform->transform().localScale = glm::vec3(1);
  StartRoutine(CRFitBackground());
}

// The text's size is known once this frame's layout has run.
eng::Routine CommentHandler::CRFitBackground() {
  co_await eng::EndOfFrame();
  if (comment && bgRectTransform) bgRectTransform->SetSize(comment->MeasuredSize() + glm::vec2(kTextPadding, 0));
}

void CommentHandler::SlideIn() {
  if (!bgRectTransform) return;
  // Finish first, then read x: a row caught at -30 on its way to 0 would otherwise take -30 as its
  // resting place.
  eng::Tweens::Complete("comment");
  const float x = bgRectTransform->anchoredPosition().x;
  eng::Tweens::AnchorPosX(*bgRectTransform, x, kSlideDuration).SetFrom(x - kSlideDistance).SetId("comment");
}

} // namespace game
