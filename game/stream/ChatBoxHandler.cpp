/*
 * Switches the chat between following new lines and being read. A press in a long enough list sets
 * isScrolling_, which CommentSpawner checks before it calls CenterScroll for a new line. The flag
 * clears when a released list comes near the bottom, or when the scroll begun by the centre button
 * completes. The auto-scrolls share this component's tween id, so one call stops whichever is
 * running.
 */
#include "game/stream/ChatBoxHandler.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace game {

ENG_REFLECT(ChatBoxHandler, eng::Component) { f("centerScroll", &ChatBoxHandler::centerScroll); }

eng::ScrollRect* ChatBoxHandler::ScrollRect() {
  if (!_scrollRect) _scrollRect = GetComponent<eng::ScrollRect>();
  return _scrollRect.Get();
}

eng::RecyclingListView* ChatBoxHandler::ChatList() {
  if (!_chatList) _chatList = GetComponent<eng::RecyclingListView>();
  return _chatList.Get();
}

void ChatBoxHandler::OnEnable() {
  if (auto* scroll = ScrollRect())
    valueConnection_ = scroll->OnValueChanged.Subscribe([this](glm::vec2) { OnValueChanged(); });
}

void ChatBoxHandler::OnDisable() {
  valueConnection_ = {};
  clickConnection_ = {};
}

void ChatBoxHandler::StopAutoScroll() { eng::Tweens::Kill(eng::TweenId(*this)); }

void ChatBoxHandler::OnPointerDown(const eng::PointerEvent&) {
  eng::RecyclingListView* list = ChatList();
  // With 6 lines a press changes nothing here and new lines keep scrolling the chat.
  if (!list || list->totalItemCount() < kMinLinesToRead) return;
  StopAutoScroll();
  isScrolling_ = true;
  if (centerScroll) {
    centerScroll->object().SetActive(true);
    // A shrink still running from the last reading session would fight the growth below.
    eng::Tweens::KillTarget(&centerScroll->object());
    eng::Tweens::Scale(centerScroll->object().transform(), 1, 0.2f).SetEase(eng::Ease::OutBounce);
    centerScroll->SetInteractable(true);
    clickConnection_ = centerScroll->OnClick.Subscribe([this] { OnCenterScrollClicked(); });
  }
  isPointerUp = false;
}

void ChatBoxHandler::OnPointerUp(const eng::PointerEvent&) {
  StopAutoScroll();
  isPointerUp = true;
}

eng::Tween ChatBoxHandler::CenterScroll() {
  eng::ScrollRect* scroll = ScrollRect();
  if (!scroll) return {};
  StopAutoScroll(); // one auto-scroll at a time, however fast lines arrive
  return eng::Tweens::VerticalNormalizedPos(*scroll, 0, 0.2f).SetEase(eng::Ease::OutCirc).SetId(*this);
}

void ChatBoxHandler::ShrinkCenterButton() {
  if (!centerScroll) return;
  eng::Tweens::KillTarget(&centerScroll->object());
  eng::Tweens::Scale(centerScroll->object().transform(), 0, 0.2f);
}

void ChatBoxHandler::OnValueChanged() {
  eng::ScrollRect* scroll = ScrollRect();
  // Position 0 is the bottom: released at 0.04 the chat follows again, at 0.2 it stays in reading
  // mode.
  if (!isScrolling_ || !isPointerUp || !scroll || scroll->verticalNormalizedPosition() > kBottomSlack) return;
  if (centering_.IsActive()) return; // the centre button's own scroll passes by on its way down
  StopAutoScroll();
  ShrinkCenterButton();
  isScrolling_ = false;
}

void ChatBoxHandler::OnCenterScrollClicked() {
  clickConnection_ = {};
  StopAutoScroll();
  ShrinkCenterButton();
  eng::Ref<ChatBoxHandler> self(this);
  centering_ = CenterScroll().OnComplete([self] {
    // Until this runs isScrolling_ stays true, so a line arriving mid-way starts no scroll that
    // would replace this one.
    if (self) self->isScrolling_ = false;
  });
}

} // namespace game
