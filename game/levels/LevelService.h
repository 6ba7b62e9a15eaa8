#pragma once
// Chooses the current story and owns the levels a story can load by id.
//
// At start-up it picks the active story setup (the one whose id is the
// publisher's activeGameSetup, else the first) and the current story from
// the saved story index (StoryChoice); the index itself only changes through
// the game state (win or skip: +1), and takes effect at the next load of the
// game scene, when the service is created again.
//
// The current story loads on the loader thread (StoryLoad) while the game
// scene starts, and the meta scene (the room, the characters) is loaded only
// once it is there, so whatever the meta scene builds finds the story; the
// scene service keeps the loading panel up meanwhile (IsPreparingStory).
// Headless runs and tests, which wait for their loads, have the story when
// the service has started. Asking for the story while it is on its way
// waits for it. Levels (the mini-games) are
// found by id in miniGamesSet and handed to the first level controller found
// on the service's object and its children.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Event.h"
#include "game/core/BaseService.h"
#include "game/core/ExtensionHelpers.h"
#include "game/core/ILevelService.h"
#include "game/levels/ILevel.h"
#include "game/levels/ILevelController.h"
#include "game/levels/LevelRef.h"
#include "game/levels/LevelSet.h"
#include "game/levels/StoryChoice.h"
#include "game/levels/StoryLoad.h"
#include "game/levels/StorySetup.h"
#include "game/story/IStorySource.h"

namespace game {

class LevelService : public BaseService<LevelService>, public ILevelService, public IStorySource {
public:
  ENG_TYPE(LevelService)
  std::vector<eng::AssetRef<StorySetup>> storySets; ///< authored story setups
  eng::AssetRef<LevelSet> miniGamesSet;             ///< levels a story can load by id

  eng::Event<const ILevel*, LevelRef> OnLevelLoaded;
  eng::Event<const ILevel*> OnLevelUnLoaded;
  // Once the story load is over (CurrentStory is set, or null when no story
  // loads), before the meta scene is asked for; see IsPreparingStory.
  eng::Event<> OnStoryPrepared;

  ILevelController* CurrentLevelController() const { return currentLevelController_; }
  const std::shared_ptr<const StoryData>& CurrentStory() const override;
  const ILevel* CurrentLevel() const { return currentLevel_.get(); }
  bool IsLevelReady() const { return isLevelReady_; }
  const StorySetup* CurrentStorySetup();

  // ILevelService
  int CurrentStoryIndex() const override { return currentStoryIndex; }
  void SetCurrentStoryIndex(int index) { currentStoryIndex = index; }
  bool HasCurrentStory() const override { return static_cast<bool>(CurrentStory()); }
  std::string CurrentStoryID() const override { return HasCurrentStory() ? CurrentStory()->StoryID() : std::string(); }
  bool IsPreparingStory() const override { return preparingStory_; }
  void AdvanceStoryIndex() override { currentStoryIndex = ExtensionHelpers::AddSaturated(currentStoryIndex, 1); }

  void Initialize() override;
  void DeInitialize() override;
  void OnUpdate() override;

  void SetStory();
  void SetController();
  void LoadLevel();
  void UnloadLevel();
  void LoadLevelByID(const std::string& id);

  // The first controller whose type is exactly T.
  template <class T> T* GetController() const {
    for (auto* c : levelControllers)
      if (typeid(*c) == typeid(T)) return static_cast<T*>(c);
    return nullptr;
  }
  // Called by the level controllers.
  template <class T> void LevelLoaded(const T& level, LevelRef levelRef) { MarkLoaded(&level, levelRef); }
  template <class T> void LevelUnLoaded(const T& level) { MarkUnloaded(&level); }

private:
  void MarkLoaded(const ILevel* level, LevelRef levelRef);
  void MarkUnloaded(const ILevel* level);
  StoryProgress Progress() const;
  void Store(const StoryProgress& progress);
  int ChooseStory(const std::vector<bool>& canRepeat);
  void PrepareStory();

  ILevelController* currentLevelController_ = nullptr;
  // The story on its way is finished when it is asked for, hence mutable.
  mutable std::unique_ptr<StoryLoad> storyLoad_;
  mutable std::shared_ptr<const StoryData> currentStory_;
  bool preparingStory_ = false; // until the story is there and the meta scene asked for
  bool loadMetaScene_ = false;
  std::shared_ptr<const BaseLevel> currentLevel_;
  bool isLevelReady_ = false;
  std::shared_ptr<const StorySetup> _currentStorySetup;
  bool setupChosen_ = false;

  int currentStoryIndex = 0;
  SAVED_COUNT("Pelno.LevelService.CurrentStoryIndex", currentStoryIndex);
  int previousStoryCount = 0;
  SAVED_COUNT("Pelno.LevelService.PreviousStoryCount", previousStoryCount);
  int storyIndexWhenUpdateStarted = 0;
  SAVED_COUNT("Pelno.LevelService.StoryIndexWhenUpdateStarted", storyIndexWhenUpdateStarted);
  bool isUpdateInProgress = false;
  SAVED_AS("Pelno.LevelService.IsUpdateInProgress", isUpdateInProgress);

  std::vector<ILevelController*> levelControllers; // on this object and its children, hierarchy order
};

} // namespace game
