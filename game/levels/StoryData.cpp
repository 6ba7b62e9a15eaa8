/*
 * Binds a story's fields to the keys they have in story files. StorySetup also looks for
 * "canRepeat" directly in the file text, so that key must stay the same in both places.
 */
#include "game/levels/StoryData.h"

namespace game {

ENG_REFLECT(StoryData, eng::DataAsset) {
  f("storyID", &StoryData::storyID)("storyName", &StoryData::storyName)(
      "storyDescription", &StoryData::storyDescription)("storyPreview", &StoryData::storyPreview)(
      "canRepeat", &StoryData::canRepeat)("isRewarded", &StoryData::isRewarded)(
      "initialEvent", &StoryData::initialEvent)("storyLogic", &StoryData::storyLogic)(
      "mainCharacterDefination", &StoryData::mainCharacterDefination)(
      "otherCharacterDefinations", &StoryData::otherCharacterDefinations)("events", &StoryData::events);
}

} // namespace game
