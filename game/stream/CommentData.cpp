/*
 * Chooses a chat text for a rate by handing range_groups::Pick the groups, a scratch list and two
 * small functions, one giving a group's range and one its texts. The two lookups differ only in
 * the groups they read. Both are const yet hand over mutable scratch lists, so calls on one asset
 * must not overlap.
 */
#include "game/stream/CommentData.h"

#include "game/stream/RangeGroups.h"

namespace game {

void CommentGroup::Reflect(eng::Fields<CommentGroup>& f) {
  f("id", &CommentGroup::id)("minHappinessRate", &CommentGroup::minHappinessRate)(
      "maxHappinessRate", &CommentGroup::maxHappinessRate)("text", &CommentGroup::text);
}

void CommentGroupWatcherPleasure::Reflect(eng::Fields<CommentGroupWatcherPleasure>& f) {
  f("id", &CommentGroupWatcherPleasure::id)("minWatcherPleasure", &CommentGroupWatcherPleasure::minWatcherPleasure)(
      "maxWatcherPleasure", &CommentGroupWatcherPleasure::maxWatcherPleasure)("text",
                                                                              &CommentGroupWatcherPleasure::text);
}

ENG_REFLECT(CommentData, eng::DataAsset) {
  f("baseComment", &CommentData::baseComment)("commentGroups", &CommentData::commentGroups)(
      "commentGroupWatcherPleasure", &CommentData::commentGroupWatcherPleasure);
}

std::string CommentData::GetCommentByHappinessRate(float rate) const {
  // The trailing return type on the text function hands over a reference; without it each call
  // would copy the whole vector.
  return range_groups::Pick(
      commentGroups, rate, tmpCommentGroups,
      [](const CommentGroup& g) { return std::pair(g.minHappinessRate, g.maxHappinessRate); },
      [](const CommentGroup& g) -> const std::vector<std::string>& { return g.text; });
}

// The struct needs its game:: prefix because the accessor of the same name hides it in class
// scope.
std::string CommentData::GetCommentByWatcherPleasureRate(float rate) const {
  using G = game::CommentGroupWatcherPleasure;
  return range_groups::Pick(
      commentGroupWatcherPleasure, rate, tmpCommentGroupWatcherPleasure,
      [](const G& g) { return std::pair(g.minWatcherPleasure, g.maxWatcherPleasure); },
      [](const G& g) -> const std::vector<std::string>& { return g.text; });
}

} // namespace game
