/*
 * Looks up an emoji picture path for a rate, either by happiness or by watcher pleasure. Both
 * methods pass range_groups::Pick their groups, a mutable scratch list and functions for a group's
 * range and its pictures. The scratch lists are reused between calls, so two lookups of one kind
 * on the same asset must not run at once.
 */
#include "game/stream/EmojiData.h"

#include "game/stream/RangeGroups.h"

namespace game {

void EmojiGroup::Reflect(eng::Fields<EmojiGroup>& f) {
  f("id", &EmojiGroup::id)("minHappinessRate", &EmojiGroup::minHappinessRate)(
      "maxHappinessRate", &EmojiGroup::maxHappinessRate)("emojiSprites", &EmojiGroup::emojiSprites);
}

void EmojiGroupAngryVolume::Reflect(eng::Fields<EmojiGroupAngryVolume>& f) {
  f("id", &EmojiGroupAngryVolume::id)("minAngryVolumeRate", &EmojiGroupAngryVolume::minAngryVolumeRate)(
      "maxAngryVolumeRate", &EmojiGroupAngryVolume::maxAngryVolumeRate)("emojiSprites",
                                                                        &EmojiGroupAngryVolume::emojiSprites);
}

ENG_REFLECT(EmojiData, eng::DataAsset) {
  f("emojiHandler", &EmojiData::emojiHandler)("emojiGroups", &EmojiData::emojiGroups)(
      "emojiGroupsAngryVolume", &EmojiData::emojiGroupsAngryVolume);
}

// With groups 0..0.5 and 0.5..1, a rate of 0.5 lies in both, as the ends are inclusive.
std::string EmojiData::GetEmojiByHappinessRate(float happinessRate) const {
  return range_groups::Pick(
      emojiGroups, happinessRate, tmpEmojiGroups,
      [](const EmojiGroup& g) { return std::pair(g.minHappinessRate, g.maxHappinessRate); },
      [](const EmojiGroup& g) -> const std::vector<std::string>& { return g.emojiSprites; });
}

// Takes the watcher pleasure that EmojiSpawner passes on when isAngryVolume is set.
std::string EmojiData::GetEmojiByAngryVolume(float angryValue) const {
  return range_groups::Pick(
      emojiGroupsAngryVolume, angryValue, tmpAngryEmojiGroups,
      [](const EmojiGroupAngryVolume& g) { return std::pair(g.minAngryVolumeRate, g.maxAngryVolumeRate); },
      [](const EmojiGroupAngryVolume& g) -> const std::vector<std::string>& { return g.emojiSprites; });
}

} // namespace game
