/*
 * Ties a story asset to its content file, its saved play count and the setups that name it. The
 * reflection blocks map JSON keys to members, so loading and saving go through them. Both play
 * count methods build the same save key from storyID, and LoadSetupStory puts the setup's own
 * error line after whatever the story's load logged.
 */
#include "game/story/StoryData.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "game/core/ExtensionHelpers.h"
#include "game/core/SaveService.h"

namespace game {

void CharacterDefinition::Reflect(eng::Fields<CharacterDefinition>& f) {
  f("Character", &CharacterDefinition::Character)("AlternateCharacter", &CharacterDefinition::AlternateCharacter)(
      "Animator", &CharacterDefinition::Animator);
}

// The quoted names are the keys in content files, odd spellings included, so changing one stops
// matching files already written.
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

// Gives 0 both for a story with no stored count and when there is no save service.
int StoryData::PlayCount() const {
  auto* save = Pelno::GetService<SaveService>();
  return save ? save->Get<int>(SafeSaveKeyPrefix() + ".playcount", 0) : 0;
}

void StoryData::SetPlayCount(int count) const {
  if (auto* save = Pelno::GetService<SaveService>()) save->Set<int>(SafeSaveKeyPrefix() + ".playcount", count);
}

std::shared_ptr<const StoryData> LoadSetupStory(const std::string& setupPath, std::size_t index,
                                                const std::string& storyPath, std::vector<eng::ParsedFile> readAhead) {
  auto& assets = eng::Engine::Current().assets();
  // Compared before readAhead is moved from. Read-ahead files for another path are ignored and the
  // story is loaded by path.
  const bool readAlready = !readAhead.empty() && readAhead.front().path == storyPath;
  // The story's own errors are logged by its load; they are not the setup's.
  if (auto story =
          readAlready ? assets.LoadReadAhead<StoryData>(std::move(readAhead)) : assets.Load<StoryData>(storyPath))
    return story;
  eng::Log::Error(fmt::format("{}: error: stories[{}]: the story \"{}\" cannot be loaded and is left out of the setup",
                              setupPath, index, storyPath));
  return nullptr;
}

} // namespace game
