#include "game/story/StoryData.h"

#include "game/core/ExtensionHelpers.h"
#include "game/core/SaveService.h"

namespace game {

void CharacterDefinition::Reflect(eng::Fields<CharacterDefinition>& f) {
  f("Character", &CharacterDefinition::Character)("AlternateCharacter", &CharacterDefinition::AlternateCharacter)(
      "Animator", &CharacterDefinition::Animator);
}

ENG_REFLECT(StoryData, eng::DataAsset) {
  f("storyID", &StoryData::storyID)("storyName", &StoryData::storyName)(
      "storyDescription", &StoryData::storyDescription)("storyPreview", &StoryData::storyPreview)(
      "canRepeat", &StoryData::canRepeat)("isRewarded", &StoryData::isRewarded)(
      "initialEvent", &StoryData::initialEvent)("storyLogic", &StoryData::storyLogic)(
      "mainCharacterDefination", &StoryData::mainCharacterDefination)(
      "otherCharacterDefinations", &StoryData::otherCharacterDefinations)("events", &StoryData::events);
}

std::string StoryData::SafeSaveKeyPrefix() const {
  return "com.halvora.storydatas." + ExtensionHelpers::NormalizeId(storyID);
}

int StoryData::PlayCount() const {
  auto* save = Pelno::GetService<SaveService>();
  return save ? save->Get<int>(SafeSaveKeyPrefix() + ".playcount", 0) : 0;
}

void StoryData::SetPlayCount(int count) const {
  if (auto* save = Pelno::GetService<SaveService>()) save->Set<int>(SafeSaveKeyPrefix() + ".playcount", count);
}

} // namespace game
