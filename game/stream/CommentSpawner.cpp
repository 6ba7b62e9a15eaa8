/*
 * Keeps the chat's lines and adds one for every spawn that finds a text. Spawn draws a name,
 * ChooseText picks a scripted or rate-based comment, and Append stores the line and grows the list
 * view. The ChatBoxHandler on the same object is then asked to scroll, unless the player is
 * reading. Init should run before spawning, as it empties the old chat and listens for scripted
 * comments being set.
 */
#include "game/stream/CommentSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Pelno.h"
#include "game/senders/SenderDataService.h"
#include "game/stream/ChatBoxHandler.h"
#include "game/stream/LSService.h"

namespace game {

ENG_REFLECT(CommentSpawner, BaseSpawner) {
  f("commentData", &CommentSpawner::commentData)("parent", &CommentSpawner::parent)("spEffectRate",
                                                                                    &CommentSpawner::spEffectRate);
}

eng::RecyclingListView* CommentSpawner::ChatList() {
  if (!_chatList) _chatList = GetComponent<eng::RecyclingListView>();
  return _chatList.Get();
}

ChatBoxHandler* CommentSpawner::ChatBox() {
  if (!_chatBoxHandler) _chatBoxHandler = GetComponent<ChatBoxHandler>();
  return _chatBoxHandler.Get();
}

void CommentSpawner::Init() {
  BaseSpawner::Init();
  commentHolders_.clear();
  eng::RecyclingListView* list = ChatList();
  if (!list) eng::Log::Error(std::string(name()) + ": the comment spawner needs a RecyclingListView on its object");
  if (list) {
    list->SetItemCount(0);
    if (auto* scroll = list->scrollRect ? list->scrollRect.Get() : GetComponent<eng::ScrollRect>())
      rectTransform = scroll->content;
  }
  // Dropped first, so that without a service no subscription from an earlier Init remains.
  specificConnection_ = {};
  if (lsService) specificConnection_ = lsService->OnSpecificCommentsSet.Subscribe([this] { OnSpecificCommentsSet(); });
  for (int i = 0; i < kPlaceholderLines; ++i) Append(CommentHolder(true, "", ""));
}

void CommentSpawner::OnDisable() {
  BaseSpawner::OnDisable();
  specificConnection_ = {};
}

void CommentSpawner::OnSpecificCommentsSet() {
  // If the scripted comments are cleared, the rate stays as it was; ChooseText still falls back,
  // because it also tests for them.
  if (lsService && lsService->SpecificComments()) spEffectRate = lsService->SpecificComments()->EffectRate();
}

void CommentSpawner::Append(CommentHolder line) {
  // Stored before the list grows, because a row updated for the new index reads its line from
  // commentHolders_.
  commentHolders_.push_back(std::move(line));
  if (auto* list = ChatList()) list->AddItem();
}

std::string CommentSpawner::ChooseText(bool watcherPleasure, float value) const {
  const auto& specific = lsService ? lsService->SpecificComments() : nullptr;
  // At a rate of 0.3 a draw of 0.25 takes a scripted comment and 0.6 a rate-based one; at -1 no
  // draw qualifies.
  if (eng::Random::Value() <= spEffectRate && specific) return specific->GetRandomComment();
  if (!commentData) return {};
  return watcherPleasure ? commentData->GetCommentByWatcherPleasureRate(value)
                         : commentData->GetCommentByHappinessRate(value);
}

void CommentSpawner::Spawn(bool watcherPleasure, float value) {
  auto* senders = Pelno::GetService<SenderDataService>();
  // Without a sender service the line still appears, with an empty name.
  std::string username = senders ? senders->GetRandomUserName() : std::string();
  std::string text = ChooseText(watcherPleasure, value);
  if (text.empty()) {
    eng::Log::Warning(std::string(name()) + ": no comment for " +
                      (watcherPleasure ? "watcher pleasure " : "happiness ") + std::to_string(value) +
                      "; no line added");
    return;
  }
  Append(CommentHolder(false, std::move(username), std::move(text)));
  ChatBoxHandler* box = ChatBox();
  if (box && !box->isScrolling()) box->CenterScroll();
}

void CommentSpawner::ScaleUp() {
  if (parent) eng::Tweens::Scale(parent->transform(), 1.3f, 0.5f).SetEase(eng::Ease::OutBack).SetDelay(0.1f);
}

void CommentSpawner::ScaleDown() {
  if (parent) eng::Tweens::Scale(parent->transform(), 1, 0.6f).SetEase(eng::Ease::OutSine);
}

} // namespace game
