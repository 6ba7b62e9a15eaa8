#pragma once
// The chat's spawner: every spawn appends one viewer comment to the chat
// list, chosen by the stream's happiness or watcher pleasure, or, at the
// rate a story set, one of its scripted comments.
//
// Init starts a fresh chat of four empty placeholder lines (the list's
// count starts again from 0 with it, so line i is always CommentHolders()[i]).
// New lines scroll the chat to the bottom unless the player is reading older
// lines. A boost swells the chat (`parent`) to 1.3 and back.
//
// The chat lines live here, with the spawner on the chat list, for as long
// as one appearance of the game-play menu: the live stream service only
// keeps the highest line index shown so far (preIndex).
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "game/stream/BaseSpawner.h"
#include "game/stream/CommentData.h"
#include "game/stream/CommentHolder.h"

namespace game {

class ChatBoxHandler;

class CommentSpawner : public BaseSpawner {
public:
  ENG_TYPE(CommentSpawner)
  static constexpr int kPlaceholderLines = 4;

  eng::AssetRef<CommentData> commentData;
  eng::Ref<eng::SceneObject> parent;          ///< swells during a boost
  eng::Ref<eng::RectTransform> rectTransform; ///< the chat list's content area (found on Init)
  float spEffectRate = 0;                     ///< chance a comment is a scripted one [0..1]; -1 = never

  void Init() override;
  void Spawn(bool watcherPleasure, float value) override;
  void ScaleUp() override;
  void ScaleDown() override;

  const std::vector<CommentHolder>& CommentHolders() const { return commentHolders_; }
  eng::RecyclingListView* ChatList();
  ChatBoxHandler* ChatBox();

protected:
  void OnDisable() override;

private:
  void OnSpecificCommentsSet();
  void Append(CommentHolder line);
  std::string ChooseText(bool watcherPleasure, float value) const;

  eng::Ref<ChatBoxHandler> _chatBoxHandler;
  eng::Ref<eng::RecyclingListView> _chatList;
  std::vector<CommentHolder> commentHolders_;
  eng::ScopedConnection specificConnection_;
};

} // namespace game
