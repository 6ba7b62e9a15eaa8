#pragma once
// One story: its identity, its first event, its characters and the template
// of story logic placed in the room. The events live inline in the same file
// (StoryEvents); `initialEvent` names one of them by id.
//
// PlayCount is kept in the save table under
// "com.halvora.storydatas." + normalised story id + ".playcount".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "game/story/CharacterDefinition.h"
#include "game/story/StoryEvents.h"

namespace game {

class StoryData : public eng::DataAsset {
public:
  ENG_TYPE(StoryData)
  std::string storyID;                                        ///< names the story in reports and rewarded placements
  std::string storyName;                                      ///< title on the rewarded-story pop-up
  std::string storyDescription;                               ///< description on that pop-up
  std::string storyPreview;                                   ///< picture path shown there
  bool canRepeat = false;                                     ///< comes back after the first pass
  bool isRewarded = false;                                    ///< starts only after a rewarded video
  std::string initialEvent;                                   ///< id of the first event, in `events`
  eng::TemplateRef storyLogic;                                ///< instantiated under the room when it starts
  CharacterDefinition mainCharacterDefination;                ///< the streamer of this story
  std::vector<CharacterDefinition> otherCharacterDefinations; ///< further characters the story may spawn
  StoryEvents events;

  const std::string& StoryID() const { return storyID; }
  const std::string& StoryName() const { return storyName; }
  const std::string& StoryDescription() const { return storyDescription; }
  const std::string& StoryPreview() const { return storyPreview; }
  bool CanRepeat() const { return canRepeat; }
  bool IsRewarded() const { return isRewarded; }
  std::shared_ptr<const ScripableObjectEvent> InitialEvent() const { return events.Find(initialEvent); }
  const eng::TemplateRef& StoryLogic() const { return storyLogic; }
  const CharacterDefinition& MainCharacterDefination() const { return mainCharacterDefination; }
  const std::vector<CharacterDefinition>& OtherCharacterDefinations() const { return otherCharacterDefinations; }

  std::string SafeSaveKeyPrefix() const;
  int PlayCount() const;
  void SetPlayCount(int count) const; // the count lives in the save table, not in the asset
};

// The story a setup (at `setupPath`) names at `index`, loaded as the game
// plays it, from `readAhead` (eng::Assets::ReadAhead of `storyPath`) when
// given. When it does not load: null, and after the story's own errors the
// setup's line "SETUP: error: stories[I]: the story "PATH" cannot be loaded
// and is left out of the setup". The game and streamer-lint both load a
// setup's stories through it.
std::shared_ptr<const StoryData> LoadSetupStory(const std::string& setupPath, std::size_t index,
                                                const std::string& storyPath,
                                                std::vector<eng::ParsedFile> readAhead = {});

} // namespace game
