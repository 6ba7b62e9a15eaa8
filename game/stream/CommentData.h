#pragma once
// What the chat says: comment texts in groups by the stream's happiness and
// by the watchers' pleasure, and the chat line view's template.
//
// Each list of groups is meant to cover 0..1 with inclusive ranges and each
// group to hold at least one text; a value no group covers gives an empty
// text (the spawner then skips the line and warns). The scratch lists are
// empty between calls.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

struct CommentGroup {
  std::string id;
  float minHappinessRate = 0; ///< lowest happiness of the group [0..1]
  float maxHappinessRate = 1; ///< highest happiness of the group [0..1], inclusive
  std::vector<std::string> text;

  const std::string& ID() const { return id; }
  float MinHappinessRate() const { return minHappinessRate; }
  float MaxHappinessRate() const { return maxHappinessRate; }
  const std::vector<std::string>& Text() const { return text; }
  static void Reflect(eng::Fields<CommentGroup>& f);
};

struct CommentGroupWatcherPleasure {
  std::string id;
  float minWatcherPleasure = 0; ///< lowest watcher pleasure of the group [0..1]
  float maxWatcherPleasure = 1; ///< highest watcher pleasure of the group [0..1], inclusive
  std::vector<std::string> text;

  const std::string& ID() const { return id; }
  float MinAngryVolumeRate() const { return minWatcherPleasure; }
  float MaxAngryVolumeRate() const { return maxWatcherPleasure; }
  const std::vector<std::string>& Text() const { return text; }
  static void Reflect(eng::Fields<CommentGroupWatcherPleasure>& f);
};

class CommentData : public eng::DataAsset {
public:
  ENG_TYPE(CommentData)
  eng::TemplateRef baseComment; ///< the chat line view (a BaseComment)
  std::vector<CommentGroup> commentGroups;
  std::vector<game::CommentGroupWatcherPleasure> commentGroupWatcherPleasure;

  const eng::TemplateRef& BaseComment() const { return baseComment; }
  const std::vector<CommentGroup>& CommentsGroups() const { return commentGroups; }
  const std::vector<game::CommentGroupWatcherPleasure>& CommentGroupWatcherPleasure() const {
    return commentGroupWatcherPleasure;
  }

  std::string GetCommentByHappinessRate(float rate) const;
  std::string GetCommentByWatcherPleasureRate(float rate) const;

private:
  mutable std::vector<const CommentGroup*> tmpCommentGroups;
  mutable std::vector<const game::CommentGroupWatcherPleasure*> tmpCommentGroupWatcherPleasure;
};

} // namespace game
