#pragma once
// The emoji pictures of a stream, in groups by happiness and by watcher
// pleasure, and the emoji view's template. Each list of groups is meant to
// cover 0..1 with inclusive ranges and each group to hold at least one
// picture; a value no group covers gives no picture (empty path).
#include <string>
#include <vector>

#include "engine/core/Assets.h"

namespace game {

struct EmojiGroup {
  std::string id;
  float minHappinessRate = 0;            ///< [0..1]
  float maxHappinessRate = 1;            ///< [0..1], inclusive
  std::vector<std::string> emojiSprites; ///< picture paths

  const std::string& ID() const { return id; }
  float MinHappinessRate() const { return minHappinessRate; }
  float MaxHappinessRate() const { return maxHappinessRate; }
  const std::vector<std::string>& EmojiSprites() const { return emojiSprites; }
  static void Reflect(eng::Fields<EmojiGroup>& f);
};

struct EmojiGroupAngryVolume {
  std::string id;
  float minAngryVolumeRate = 0; ///< lowest watcher pleasure [0..1]
  float maxAngryVolumeRate = 1; ///< highest watcher pleasure [0..1], inclusive
  std::vector<std::string> emojiSprites;

  const std::string& ID() const { return id; }
  float MinAngryVolumeRate() const { return minAngryVolumeRate; }
  float MaxAngryVolumeRate() const { return maxAngryVolumeRate; }
  const std::vector<std::string>& EmojiSprites() const { return emojiSprites; }
  static void Reflect(eng::Fields<EmojiGroupAngryVolume>& f);
};

class EmojiData : public eng::DataAsset {
public:
  ENG_TYPE(EmojiData)
  eng::TemplateRef emojiHandler; ///< the emoji view (an EmojiHandler)
  std::vector<EmojiGroup> emojiGroups;
  std::vector<EmojiGroupAngryVolume> emojiGroupsAngryVolume;

  const eng::TemplateRef& EmojiHandler() const { return emojiHandler; }
  const std::vector<EmojiGroup>& EmojiGroups() const { return emojiGroups; }
  const std::vector<EmojiGroupAngryVolume>& EmojiGroupAngryVolumes() const { return emojiGroupsAngryVolume; }

  std::string GetEmojiByHappinessRate(float happinessRate) const;
  std::string GetEmojiByAngryVolume(float angryValue) const;

private:
  mutable std::vector<const EmojiGroup*> tmpEmojiGroups;
  mutable std::vector<const EmojiGroupAngryVolume*> tmpAngryEmojiGroups;
};

} // namespace game
